#pragma once

#include <iosfwd>

#include "host/CommandLine.h"

namespace host {

inline constexpr OptionSpec kMachineOption{"machine", true};
inline constexpr OptionSpec kDebugOption{"debug", false};

// Sets up the machine that --machine names, or the built-in sample. With
// --debug every debug output line goes to err as it is written.
void PrepareMachine(const CommandLine& commandLine, std::ostream& err);

}  // namespace host
