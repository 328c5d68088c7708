#pragma once

#include <list>
#include <string>

#include "spooler/PortType.h"
#include "spooler/PrinterInfo.h"

// Printer discovery through the spooler. It holds nothing: make one for one
// operation.
class SpoolerHelper {
 public:
  SpoolerHelper() {}
  ~SpoolerHelper() {}

  // The address configured behind a network port, else the name unchanged.
  std::u16string GetIpAddressForPortName(std::u16string wsPortName);

  // Classifies the port by the monitor of the first listed port whose name
  // contains it, else by the form of the name. portType is written only when
  // the result is true.
  bool GetPortType(std::u16string strPortName, PORT_TYPE& portType);

  // True for four groups of one to three ASCII digits, each at most 255,
  // joined by three dots, 7 to 15 characters, not beginning with 0.
  bool IsIPAddress(const char16_t* ipAddress);

  // True for the ASCII digits 0 to 9 only.
  bool IsNumber(char16_t c);

  // Appends the local printers on standard TCP/IP ports, in spooler order.
  // False, with nothing appended, when the printers cannot be enumerated.
  bool LoadSpoolerList(std::list<PrinterInfo>& printerList);
};
