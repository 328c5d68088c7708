#pragma once

#include <string>
#include <string_view>

namespace host {

// The text with each control character written as \u and four hex digits:
// C0 (NUL among them), DEL, and C1 where it stands as UTF-8. A message may
// quote what the user gave; escaped, nothing in it can cut it short or act on
// the terminal. All other bytes stay as they are.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace host
