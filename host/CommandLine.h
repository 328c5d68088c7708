#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/UsageError.h"

namespace host {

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
