#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Lets GoogleTest print managed strings readably in failure messages, with
// control characters escaped; it prints wide strings itself.
namespace System {
class String;
void PrintTo(const String& text, std::ostream* out);
}  // namespace System

namespace testing_support {
std::string Printable(std::u16string_view text);
}  // namespace testing_support
