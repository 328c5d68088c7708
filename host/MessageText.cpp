#include "host/MessageText.h"

namespace host {
namespace {

void AppendEscape(std::string& out, unsigned char code) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  out += "\\u00";
  out.push_back(kHexDigits[code >> 4]);
  out.push_back(kHexDigits[code & 0x0F]);
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : '\0');
    if (byte < 0x20 || byte == 0x7F) {
      AppendEscape(escaped, byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // U+0080 to U+009F. 0xC2 only ever begins a sequence, so this never
      // takes a byte that belongs to another character.
      AppendEscape(escaped, next);
      ++i;
    } else {
      escaped.push_back(text[i]);
    }
  }
  return escaped;
}

}  // namespace host
