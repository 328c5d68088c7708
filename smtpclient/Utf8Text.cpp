#include "smtpclient/Utf8Text.h"

#include <cstddef>
#include <cstdint>

#include "unicode/Utf16.h"

namespace smtpclient {
namespace {

using unicode::AppendUtf8;
using unicode::kReplacementCharacter;

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const auto continuation = [&](std::size_t i) {
    return i < text.size() && (byte(i) & 0xC0) == 0x80;
  };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return continuation(1) ? 2 : 0;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continuation(1) || !continuation(2)) {
      return 0;
    }
    // No overlong forms and no surrogates.
    const bool valid = (lead != 0xE0 || byte(1) >= 0xA0) && (lead != 0xED || byte(1) < 0xA0);
    return valid ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) {
      return 0;
    }
    // Nothing overlong and nothing above U+10FFFF.
    const bool valid = (lead != 0xF0 || byte(1) >= 0x90) && (lead != 0xF4 || byte(1) < 0x90);
    return valid ? 4 : 0;
  }
  return 0;
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  unicode::ForEachCodePoint(text, [&](char32_t codePoint, bool paired) {
    AppendUtf8(out, paired ? codePoint : kReplacementCharacter);
    return true;
  });
  return out;
}

std::string SanitizedUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) {
      AppendUtf8(out, kReplacementCharacter);
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

std::string Utf8FromLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    AppendUtf8(out, static_cast<std::uint8_t>(c));
  }
  return out;
}

std::string ClientText(const char* text, bool utf8) {
  if (text == nullptr) {
    return {};
  }
  return utf8 ? SanitizedUtf8(text) : Utf8FromLatin1(text);
}

}  // namespace smtpclient
