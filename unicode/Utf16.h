#pragma once

// UTF-16 code points and their UTF-8 and UTF-16 forms, for the layers that
// convert text on their own (the runtime, the Windows stand-in, the SMTP
// client): one rule for surrogates and one encoder, used by all.

#include <cstddef>
#include <string_view>

namespace unicode {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Calls visit(codePoint, paired) for each code point of the text, in order.
// A surrogate pair gives one code point; an unpaired surrogate is handed on
// as itself with paired false, for the caller to replace or refuse. visit
// returns false to stop; the result is false when it did.
template <class Visit>
bool ForEachCodePoint(std::u16string_view text, Visit visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      const char32_t low = text[++i];
      if (!visit(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), true)) {
        return false;
      }
    } else if (!visit(unit, !IsHighSurrogate(unit) && !IsLowSurrogate(unit))) {
      return false;
    }
  }
  return true;
}

// Appends the code point as UTF-8 to a container of bytes (char or uint8_t).
template <class Bytes>
void AppendUtf8(Bytes& out, char32_t codePoint) {
  using Byte = typename Bytes::value_type;
  if (codePoint < 0x80) {
    out.push_back(static_cast<Byte>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<Byte>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<Byte>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<Byte>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<Byte>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<Byte>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<Byte>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<Byte>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<Byte>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<Byte>(0x80 | (codePoint & 0x3F)));
  }
}

// Appends the code point as UTF-16, a pair of surrogates above U+FFFF.
template <class Units>
void AppendUtf16(Units& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

}  // namespace unicode
