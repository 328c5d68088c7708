#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

#include "host/CommandLine.h"

namespace host {

// One command of the host program. run returns the exit code; it may throw
// UsageError for bad input.
struct Command {
  std::string_view name;
  std::string_view usage;    // the synopsis after the program's name
  std::string_view summary;  // one line for --help
  std::vector<OptionSpec> options;
  std::size_t minArguments;
  std::size_t maxArguments;
  int (*run)(const CommandLine& commandLine, std::ostream& out, std::ostream& err);
};

// Every command, in the order that --help lists them.
std::span<const Command> Commands();

}  // namespace host
