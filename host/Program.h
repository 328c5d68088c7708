#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace host {

// The whole program: the words after its name in, the exit code out.
// 0 and 1 are the command's answers, 2 a usage or input error, 3 an exception
// that escaped the command (named on the error stream).
int RunProgram(std::span<const std::string> words, std::ostream& out, std::ostream& err);

}  // namespace host
