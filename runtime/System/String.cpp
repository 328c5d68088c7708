#include "System/String.h"

#include "System/Exception.h"

namespace System {

const String String::Empty{std::u16string()};

String::String(std::u16string text)
    : text_(std::make_shared<const std::u16string>(std::move(text))) {}

String::String(const char16_t* text) {
  if (text != nullptr) {
    text_ = std::make_shared<const std::u16string>(text);
  }
}

int String::Length() const {
  return static_cast<int>(View().size());
}

char16_t String::operator[](int index) const {
  const std::u16string_view text = View();
  if (index < 0 || static_cast<std::size_t>(index) >= text.size()) {
    throw IndexOutOfRangeException();
  }
  return text[static_cast<std::size_t>(index)];
}

std::u16string_view String::View() const {
  if (!text_) {
    throw NullReferenceException();
  }
  return *text_;
}

bool operator==(const String& a, const String& b) noexcept {
  if (!a.text_ || !b.text_) {
    return a.text_ == b.text_;
  }
  return *a.text_ == *b.text_;
}

}  // namespace System
