#include "System/Text/Encoding.h"

#include <cstddef>

#include "System/Exception.h"
#include "unicode/Utf16.h"

namespace System::Text {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

using unicode::AppendUtf16;

// A code point as the runtime encodes it: an unpaired surrogate becomes U+FFFD.
char32_t Replaced(char32_t codePoint, bool paired) {
  return paired ? codePoint : unicode::kReplacementCharacter;
}

// The number of bytes to decode. As the runtime does, a negative count is
// refused rather than read as none.
std::size_t ByteCount(const Byte* bytes, int byteCount) {
  if (bytes == nullptr && byteCount != 0) {
    throw NullReferenceException();
  }
  if (byteCount < 0) {
    throw ArgumentOutOfRangeException();
  }
  return static_cast<std::size_t>(byteCount);
}

// UTF-16 code units with every unpaired surrogate replaced.
std::u16string WellFormed(std::u16string_view units) {
  std::u16string out;
  out.reserve(units.size());
  unicode::ForEachCodePoint(units, [&](char32_t codePoint, bool paired) {
    AppendUtf16(out, Replaced(codePoint, paired));
    return true;
  });
  return out;
}

class UnicodeEncoding final : public Encoding {
 public:
  String GetString(const Byte* bytes, int byteCount) const override {
    const std::size_t count = ByteCount(bytes, byteCount);
    std::u16string units;
    units.reserve(count / 2 + 1);
    for (std::size_t i = 0; i + 1 < count; i += 2) {
      units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    std::u16string text = WellFormed(units);
    if (count % 2 != 0) {
      text.push_back(kReplacement);  // a lone trailing byte
    }
    return String(std::move(text));
  }

  std::vector<Byte> GetBytes(const String& text) const override {
    const std::u16string units = WellFormed(text.View());
    std::vector<Byte> bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
      bytes.push_back(static_cast<Byte>(unit & 0xFF));
      bytes.push_back(static_cast<Byte>(unit >> 8));
    }
    return bytes;
  }
};

class UTF8Encoding final : public Encoding {
 public:
  String GetString(const Byte* bytes, int byteCount) const override {
    const std::size_t count = ByteCount(bytes, byteCount);
    std::u16string text;
    text.reserve(count);
    std::size_t i = 0;
    while (i < count) {
      const Byte lead = bytes[i];
      if (lead < 0x80) {
        text.push_back(lead);
        ++i;
        continue;
      }
      // The length of the sequence and the range of its second byte (RFC 3629).
      std::size_t length = 0;
      Byte low = 0x80;
      Byte high = 0xBF;
      char32_t codePoint = 0;
      if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
      } else {
        text.push_back(kReplacement);
        ++i;
        continue;
      }
      // A broken sequence is replaced by one U+FFFD for its longest valid start.
      std::size_t taken = 1;
      bool complete = true;
      for (; taken < length; ++taken) {
        if (i + taken >= count) {
          complete = false;
          break;
        }
        const Byte next = bytes[i + taken];
        const Byte min = taken == 1 ? low : Byte{0x80};
        const Byte max = taken == 1 ? high : Byte{0xBF};
        if (next < min || next > max) {
          complete = false;
          break;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
      }
      if (complete) {
        AppendUtf16(text, codePoint);
      } else {
        text.push_back(kReplacement);
      }
      i += taken;
    }
    return String(std::move(text));
  }

  std::vector<Byte> GetBytes(const String& text) const override {
    const std::u16string_view units = text.View();
    std::vector<Byte> bytes;
    bytes.reserve(units.size());
    unicode::ForEachCodePoint(units, [&](char32_t codePoint, bool paired) {
      unicode::AppendUtf8(bytes, Replaced(codePoint, paired));
      return true;
    });
    return bytes;
  }
};

const UnicodeEncoding kUnicode;
const UTF8Encoding kUtf8;

}  // namespace

const Encoding* const Encoding::Unicode = &kUnicode;
const Encoding* const Encoding::UTF8 = &kUtf8;

}  // namespace System::Text
