#include "tests/support/WideText.h"

#include <cstdio>

#include "System/String.h"

namespace testing_support {

std::string Printable(std::u16string_view text) {
  std::string out = "u\"";
  for (const char16_t c : text) {
    if (c == u'\n') {
      out += "\\n";
    } else if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out + "\"";
}

}  // namespace testing_support

void System::PrintTo(const String& text, std::ostream* out) {
  if (text == nullptr) {
    *out << "(null String)";
  } else {
    *out << testing_support::Printable(text.View());
  }
}
