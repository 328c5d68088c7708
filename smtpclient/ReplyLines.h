#pragma once

#include <cstddef>
#include <string_view>

namespace smtpclient {

// Follows one server reply as its bytes arrive, in pieces of any size: lines
// that each begin with a three-digit code, followed by '-' on every line but
// the last and by a blank or the line's end on the last. A line ends with LF,
// with or without the CR before it.
class ReplyLines {
 public:
  enum class Progress { Incomplete, Complete, Malformed };

  // Takes the next bytes; those after the end of the reply are not looked at.
  Progress Take(std::string_view bytes);
  // The code of the last line, once the reply is complete.
  int Code() const { return code_; }

 private:
  Progress progress_ = Progress::Incomplete;
  std::size_t column_ = 0;  // of the current line, counted up to the end of its code
  bool lastLine_ = false;
  int code_ = 0;
};

}  // namespace smtpclient
