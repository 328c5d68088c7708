#pragma once

#include <cstdint>

// The class of a printer port.
enum PORT_TYPE : std::int32_t {
  PORT_TYPE_LOCAL = 0,    // USB or dynamic port
  PORT_TYPE_TCPIP = 1,    // standard TCP/IP port
  PORT_TYPE_WSD = 2,      // Web Services for Devices port
  PORT_TYPE_UNKNOWN = 3,  // not classified; stored by callers, never by GetPortType
};
