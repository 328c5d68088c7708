#pragma once

#include <stdexcept>
#include <string_view>

namespace host {

// A mistake in how the program was called or in the files it was given: the
// program says what, on stderr, and exits with 2. The message's control
// characters are escaped, since it may quote any text that the user gave.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(std::string_view message);
};

}  // namespace host
