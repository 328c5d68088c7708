#include "smtpclient/ReplyLines.h"

namespace smtpclient {

ReplyLines::Progress ReplyLines::Take(std::string_view bytes) {
  for (const char c : bytes) {
    if (progress_ != Progress::Incomplete) {
      break;
    }
    if (column_ == 0) {
      code_ = 0;
    }
    if (column_ < 3) {
      if (c < '0' || c > '9') {
        progress_ = Progress::Malformed;
        break;
      }
      code_ = code_ * 10 + (c - '0');
      ++column_;
    } else if (column_ == 3) {
      ++column_;
      lastLine_ = c != '-';
      if (c == '\n') {
        progress_ = Progress::Complete;
      } else if (c != '-' && c != ' ' && c != '\r') {
        progress_ = Progress::Malformed;
      }
    } else if (c == '\n') {
      if (lastLine_) {
        progress_ = Progress::Complete;
      }
      column_ = 0;
    }
  }
  return progress_;
}

}  // namespace smtpclient
