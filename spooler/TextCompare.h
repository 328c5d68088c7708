#pragma once

#include <string>
#include <string_view>

// Where the spooler's names are compared without regard to case, only the
// ASCII letters A to Z and a to z are taken as equal; every other character
// must match exactly.

inline char16_t ToUpperAscii(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

inline std::u16string ToUpperAscii(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    c = ToUpperAscii(c);
  }
  return upper;
}

inline bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToUpperAscii(a[i]) != ToUpperAscii(b[i])) {
      return false;
    }
  }
  return true;
}

// The text of a record field; a field without text (a null pointer) is empty.
inline std::u16string_view FieldText(const char16_t* field) {
  return field == nullptr ? std::u16string_view() : std::u16string_view(field);
}
