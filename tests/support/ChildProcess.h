#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int exitCode;  // 128 + the signal's number when a signal ended it
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::filesystem::path workingFolder;  // empty: this process's
  // Changes to this process's environment: a value sets the variable, nothing
  // removes it.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  // What the program reads on its standard input; it sees the end after it.
  std::string input;
  // The most address space the program may map (RLIMIT_AS), in bytes: a
  // program that needs more sees its allocations fail.
  std::optional<std::uint64_t> addressSpaceLimit;
};

// Runs the program with the arguments, waits for it and collects what it
// wrote. Throws std::runtime_error when it cannot be started.
ProcessResult RunProcess(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

}  // namespace testing_support
