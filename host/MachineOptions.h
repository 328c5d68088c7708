#pragma once

#include <iosfwd>
#include <optional>

#include "host/CommandLine.h"
#include "win32/DebugOutput.h"

namespace host {

inline constexpr OptionSpec kMachineOption{"machine", true};
inline constexpr OptionSpec kDebugOption{"debug", false};

// The machine a command runs on. While it lives, with --debug, every debug
// output line goes to the error stream as it is written.
class PreparedMachine {
 public:
  explicit PreparedMachine(std::optional<win32::DebugOutputSinkId> sink) : sink_(sink) {}
  PreparedMachine(const PreparedMachine&) = delete;
  PreparedMachine& operator=(const PreparedMachine&) = delete;
  ~PreparedMachine();

 private:
  std::optional<win32::DebugOutputSinkId> sink_;
};

// Sets up the machine that --machine names, or the built-in sample.
[[nodiscard]] PreparedMachine PrepareMachine(const CommandLine& commandLine, std::ostream& err);

}  // namespace host
