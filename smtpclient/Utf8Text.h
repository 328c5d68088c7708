#pragma once

#include <string>
#include <string_view>

namespace smtpclient {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD, so
// that what the client writes is always what it declares.
std::string SanitizedUtf8(std::string_view text);

// ISO-8859-1 to UTF-8: each byte is the code point of the same number.
std::string Utf8FromLatin1(std::string_view text);

// A text handed to the client classes, as UTF-8: read as UTF-8 in UTF-8 mode,
// as ISO-8859-1 otherwise. A null pointer is the empty text.
std::string ClientText(const char* text, bool utf8);

}  // namespace smtpclient
