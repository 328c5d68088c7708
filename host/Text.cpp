#include "host/Text.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "System/Text/Encoding.h"
#include "host/UsageError.h"

namespace host {
namespace {

constexpr std::size_t kRuntimeMaxTextBytes = std::numeric_limits<int>::max();

std::size_t maxTextBytes = kRuntimeMaxTextBytes;

System::String Decode(std::string_view text, std::string_view field) {
  if (text.size() > maxTextBytes) {
    throw UsageError(std::string(field) + ": " + std::to_string(text.size()) +
                     " bytes, more than a string holds (" + std::to_string(maxTextBytes) +
                     " bytes of UTF-8 at most)");
  }
  return System::Text::Encoding::UTF8->GetString(reinterpret_cast<const System::Byte*>(text.data()),
                                                 static_cast<int>(text.size()));
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  return ToUtf8(System::String(std::u16string(text)));
}

std::string ToUtf8(const System::String& text) {
  const std::vector<System::Byte> bytes = System::Text::Encoding::UTF8->GetBytes(text);
  return std::string(bytes.begin(), bytes.end());
}

std::u16string FromUtf8(std::string_view text, std::string_view field) {
  return std::u16string(Decode(text, field).View());
}

std::u16string FromStrictUtf8(std::string_view text, std::string_view field) {
  const System::String decoded = Decode(text, field);
  // The runtime's decoder is the one rule for what is valid: a text encodes
  // back to the same bytes exactly when the decoder replaced nothing in it.
  if (ToUtf8(decoded) != text) {
    throw UsageError(std::string(field) + ": not valid UTF-8");
  }
  return std::u16string(decoded.View());
}

std::size_t MaxTextBytes() {
  return maxTextBytes;
}

void SetMaxTextBytes(std::size_t maxBytes) {
  maxTextBytes = std::min(maxBytes, kRuntimeMaxTextBytes);
}

}  // namespace host
