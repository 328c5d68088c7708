#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Lets GoogleTest print wide strings and managed strings readably in failure
// messages: UTF-8, with control characters escaped.
namespace std {
void PrintTo(const u16string& text, ostream* out);
}  // namespace std

namespace System {
class String;
void PrintTo(const String& text, std::ostream* out);
}  // namespace System

namespace testing_support {
std::string Printable(std::u16string_view text);
}  // namespace testing_support
