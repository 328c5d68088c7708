#include "smtpclient/CkString.h"

#include "smtpclient/Utf8Text.h"

void CkString::setStringU(const char16_t* text) {
  text_.clear();
  appendU(text);
}

void CkString::appendU(const char16_t* text) {
  if (text != nullptr) {
    text_ += text;
  }
  // Converted whole, so that a surrogate pair split over two appends still joins.
  utf8_ = smtpclient::Utf8FromUtf16(text_);
}
