#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "System/String.h"

namespace System {

using Byte = std::uint8_t;

namespace Text {

// A character encoding. Decoding never fails: what does not decode becomes
// U+FFFD, as with the runtime's default replacement fallback.
class Encoding {
 public:
  // UTF-16, little-endian.
  static const Encoding* const Unicode;
  static const Encoding* const UTF8;

  // The text of byteCount bytes. A negative count throws
  // ArgumentOutOfRangeException, a null pointer with a count NullReferenceException.
  virtual String GetString(const Byte* bytes, int byteCount) const = 0;
  // The bytes of the text; a null reference throws NullReferenceException.
  virtual std::vector<Byte> GetBytes(const String& text) const = 0;

 protected:
  ~Encoding() = default;
};

}  // namespace Text
}  // namespace System
