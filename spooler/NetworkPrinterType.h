#pragma once

#include <cstdint>
#include <string>

#include "win32/WinTypes.h"

// TRUE when the spooler lists the port (its name compared ignoring case) with
// the standard TCP/IP or a WSD port monitor. szPortMonitorName receives the
// deciding monitor's name; isUSB is set to 1 for a USB or dynamic port and is
// never cleared. A null name gives FALSE and touches nothing.
BOOL IsNetworkPrinterType(LPWSTR szPortName, std::u16string& szPortMonitorName,
                          std::int32_t& isUSB);
