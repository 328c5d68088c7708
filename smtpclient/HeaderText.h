#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace smtpclient {

// The words of a header field body, to be joined by blanks; a field is folded
// only between them.
using HeaderTokens = std::vector<std::string>;

// RFC 2047 encoded words ("=?utf-8?B?...?=") that spell the UTF-8 text; each
// word holds whole characters and is short enough for a folded line.
HeaderTokens EncodedWords(std::string_view utf8);

// An unstructured field body such as the subject: the text as it is when it is
// printable ASCII that reads the same unencoded and fits on the line, encoded
// words otherwise. A CR, LF or any other control character is always encoded.
HeaderTokens UnstructuredText(std::string_view utf8, std::string_view fieldName);

// A display name: its atoms, one quoted string, or encoded words.
HeaderTokens Phrase(std::string_view utf8);

// "Name: token token ...\r\n", folded before a token wherever the line would
// grow beyond 76 characters.
std::string HeaderField(std::string_view name, const HeaderTokens& tokens);

}  // namespace smtpclient
