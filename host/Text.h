#pragma once

#include <string>
#include <string_view>

#include "System/String.h"

namespace host {

// UTF-8 for the terminal and the files, UTF-16 for the library; what does not
// convert becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(const System::String& text);  // a null string throws NullReferenceException
std::u16string FromUtf8(std::string_view text);

}  // namespace host
