#pragma once

// The whole stand-in machine at once, for tests and the host program.

#include "win32/ComState.h"
#include "win32/DebugOutput.h"
#include "win32/ImmState.h"
#include "win32/LoaderState.h"
#include "win32/RegistryState.h"
#include "win32/SpoolerState.h"

namespace win32 {

// Empties the spooler, the registry and the windows, closes the calling
// thread's COM and forgets every fault, count and record. Loaded libraries
// stay loaded. Debug-output sinks stay installed.
void ResetMachine();

}  // namespace win32
