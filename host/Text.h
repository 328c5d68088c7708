#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "System/String.h"

namespace host {

// UTF-8 for the terminal and the files, UTF-16 for the library; what does not
// convert becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(const System::String& text);  // a null string throws NullReferenceException

// A text that the user gave, for the library. One longer than MaxTextBytes is
// refused, never cut: UsageError names the field ("address: PORT").
std::u16string FromUtf8(std::string_view text, std::string_view field);
// The same for a text that must arrive as typed, such as a password: one
// that is not valid UTF-8 throws UsageError too, without quoting it.
std::u16string FromStrictUtf8(std::string_view text, std::string_view field);

// The most bytes of UTF-8 that one text may have: the runtime decodes at most
// an int's count of bytes, and a String counts its length in an int.
std::size_t MaxTextBytes();
// Lowers the limit (never above the runtime's), so that a test can try it
// without gigabytes of text.
void SetMaxTextBytes(std::size_t maxBytes);

}  // namespace host
