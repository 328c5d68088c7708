#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace mailtest {

// A program that runs beside the test, its standard output on a pipe and its
// standard error on the test's; ended with SIGKILL and reaped on destruction.
// Its standard input is a pipe that only closes when this process ends, so
// the program can tell when the test is gone without saying goodbye.
class BackgroundProcess {
 public:
  explicit BackgroundProcess(const std::vector<std::string>& argv);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // The next line of its output, without the line end; throws
  // std::runtime_error when none comes within the time or the output ends.
  std::string ReadLine(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
};

}  // namespace mailtest
