#pragma once

#include <string>

// One discovered printer: its port and the address behind that port. Two
// printers on one port give two equal records.
class PrinterInfo {
 public:
  std::u16string m_wsPortName;
  std::u16string m_wsIpAddress;  // host name or address; the port name when none is configured
};
