#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace System {

// A managed string (String^): a nullable reference to immutable UTF-16 text.
// A default String is the null reference, which is not the empty string; an
// embedded NUL is an ordinary character. Copies share the text.
class String {
 public:
  String() noexcept = default;
  String(std::nullptr_t) noexcept {}
  String(std::u16string text);
  String(const char16_t* text);  // NUL-terminated; a null pointer gives the null reference

  static const String Empty;

  // The number of UTF-16 code units; a null reference throws NullReferenceException.
  int Length() const;
  // One code unit (String::Chars); throws NullReferenceException or IndexOutOfRangeException.
  char16_t operator[](int index) const;

  // The text, for native code; a null reference throws NullReferenceException.
  std::u16string_view View() const;

  friend bool operator==(const String& string, std::nullptr_t) noexcept { return !string.text_; }
  // Value equality as String::Equals: two null references are equal.
  friend bool operator==(const String& a, const String& b) noexcept;

  static bool ReferenceEquals(const String& a, const String& b) noexcept {
    return a.text_ == b.text_;
  }

 private:
  std::shared_ptr<const std::u16string> text_;
};

}  // namespace System
