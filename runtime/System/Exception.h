#pragma once

#include <exception>
#include <string>

namespace System {

// The root of the managed exceptions. The message is ASCII English, as the
// runtime's own messages are.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// Thrown wherever the runtime dereferences a null reference: the length of a
// null string, a member call through a null handle.
class NullReferenceException : public Exception {
 public:
  NullReferenceException();
};

// Thrown for an argument outside its range: an index outside a list, a
// negative count.
class ArgumentOutOfRangeException : public Exception {
 public:
  ArgumentOutOfRangeException();
};

// Thrown for an index outside a string's characters (String::Chars).
class IndexOutOfRangeException : public Exception {
 public:
  IndexOutOfRangeException();
};

}  // namespace System
