// SpoolerHelper::IsIPAddress and IsNumber against a model of their rules.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/DottedQuad.h"
#include "fuzz/FuzzCheck.h"
#include "spooler/SpoolerHelper.h"

namespace {

void Check(SpoolerHelper& helper, const std::u16string& text) {
  const bool accepted = helper.IsIPAddress(text.c_str());
  // The library reads the text as NUL-terminated.
  const std::u16string_view read(text.c_str());
  if (accepted != fuzzing::IsDottedQuad(read)) {
    fuzzing::Fail("IsIPAddress(\"" + fuzzing::Printable(read) + "\") answered " +
                  (accepted ? "true" : "false"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SpoolerHelper helper;
  if (helper.IsIPAddress(nullptr)) {
    fuzzing::Fail("IsIPAddress(nullptr) answered true");
  }
  // Each byte as one code unit, so that digits and dots come up often...
  Check(helper, std::u16string(data, data + size));
  // ...and the bytes as UTF-16LE, so that every code unit can.
  std::u16string wide(size / 2, u'\0');
  std::memcpy(wide.data(), data, wide.size() * sizeof(char16_t));
  Check(helper, wide);
  for (const char16_t c : wide) {
    if (helper.IsNumber(c) != (c >= u'0' && c <= u'9')) {
      fuzzing::Fail("IsNumber(" + fuzzing::Printable(std::u16string(1, c)) + ") is wrong");
    }
  }
  return 0;
}
