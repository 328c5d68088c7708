#pragma once

#include <string>

// A text holder that takes wide (UTF-16) text and gives it back as UTF-8.
class CkString {
 public:
  CkString() = default;
  CkString(const CkString&) = delete;
  CkString& operator=(const CkString&) = delete;

  // Replaces the text with a NUL-terminated wide text; a null pointer empties it.
  void setStringU(const char16_t* text);
  // Appends a NUL-terminated wide text; a null pointer appends nothing.
  void appendU(const char16_t* text);
  // The text as NUL-terminated UTF-8, valid until the holder changes. A lone
  // surrogate comes out as U+FFFD.
  const char* getUtf8() const { return utf8_.c_str(); }

 private:
  std::u16string text_;
  std::string utf8_;
};
