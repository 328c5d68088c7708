#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A mistake in how the program was called or in the files it was given: the
// program says what, on stderr, and exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::string_view name;  // without the leading "--"
  bool takesValue;
};

// The options and arguments of one command. Options may stand before or
// after the arguments; "--" ends the options; "--name=value" and
// "--name value" are the same.
class CommandLine {
 public:
  // Throws UsageError for an unknown option or a missing value.
  CommandLine(std::span<const std::string> words, std::span<const OptionSpec> options);

  bool Has(std::string_view option) const;
  std::optional<std::string> Value(std::string_view option) const;
  const std::vector<std::string>& Arguments() const { return arguments_; }

 private:
  std::map<std::string, std::string, std::less<>> options_;
  std::vector<std::string> arguments_;
};

}  // namespace host
