#include "smtpclient/HeaderText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "smtpclient/AsciiText.h"
#include "smtpclient/Base64.h"

namespace smtpclient {
namespace {

// RFC 2047 allows 76 characters on a line that holds encoded words.
constexpr std::size_t kLineLimit = 76;
// 39 bytes make 52 characters of base64 and a word of 64, which fits behind
// "Subject: " on the first line.
constexpr std::size_t kBytesPerWord = 39;

bool IsPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The length of the UTF-8 sequence that starts with this byte; the text is
// well-formed, the client sanitises what it is given.
std::size_t SequenceLength(char lead) {
  const auto byte = static_cast<std::uint8_t>(lead);
  if (byte >= 0xF0) {
    return 4;
  }
  if (byte >= 0xE0) {
    return 3;
  }
  return byte >= 0xC0 ? 2 : 1;
}

HeaderTokens SplitAtBlanks(std::string_view text) {
  HeaderTokens tokens;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    tokens.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

// Text that a reader would take for what it says: no encoded-word look-alike,
// no blank at either end or twice in a row.
bool ReadsTheSameUnencoded(std::string_view text) {
  return IsPrintableAscii(text) && text.find("=?") == std::string_view::npos &&
         text.front() != ' ' && text.back() != ' ' && text.find("  ") == std::string_view::npos;
}

}  // namespace

HeaderTokens EncodedWords(std::string_view utf8) {
  HeaderTokens words;
  while (!utf8.empty()) {
    std::size_t length = 0;
    while (length < utf8.size()) {
      const std::size_t next = std::min(length + SequenceLength(utf8[length]), utf8.size());
      if (next > kBytesPerWord && length > 0) {
        break;
      }
      length = next;
    }
    words.push_back("=?utf-8?B?" + Base64(utf8.substr(0, length)) + "?=");
    utf8.remove_prefix(length);
  }
  return words;
}

HeaderTokens UnstructuredText(std::string_view utf8, std::string_view fieldName) {
  if (utf8.empty()) {
    return {};
  }
  if (ReadsTheSameUnencoded(utf8) && fieldName.size() + 2 + utf8.size() <= kLineLimit) {
    return {std::string(utf8)};
  }
  return EncodedWords(utf8);
}

HeaderTokens Phrase(std::string_view utf8) {
  if (utf8.empty()) {
    return {};
  }
  if (ReadsTheSameUnencoded(utf8) && std::all_of(utf8.begin(), utf8.end(), [](char c) {
        return c == ' ' || IsAtomCharacter(c);
      })) {
    return SplitAtBlanks(utf8);
  }
  // A quoted string cannot be folded, so only a short one is used.
  constexpr std::size_t kLongestQuoted = 60;
  if (IsPrintableAscii(utf8) && utf8.find("=?") == std::string_view::npos &&
      utf8.size() <= kLongestQuoted) {
    std::string quoted = "\"";
    for (const char c : utf8) {
      if (c == '"' || c == '\\') {
        quoted += '\\';
      }
      quoted += c;
    }
    return {quoted + '"'};
  }
  return EncodedWords(utf8);
}

std::string HeaderField(std::string_view name, const HeaderTokens& tokens) {
  std::string field(name);
  field += ':';
  std::size_t lineLength = field.size();
  bool lineHasToken = false;
  for (const std::string& token : tokens) {
    if (lineHasToken && lineLength + 1 + token.size() > kLineLimit) {
      field += "\r\n";
      lineLength = 0;
    }
    field += ' ';
    field += token;
    lineLength += 1 + token.size();
    lineHasToken = true;
  }
  return field + "\r\n";
}

}  // namespace smtpclient
