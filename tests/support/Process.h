#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int exitCode;  // -1 when the process did not exit normally
  std::string out;
  std::string err;
};

// Runs the program with the arguments, the given standard input, and waits
// for it to end.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input = "");

}  // namespace testing_support
