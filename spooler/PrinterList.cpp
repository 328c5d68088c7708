#include <string>

#include "spooler/DebugLine.h"
#include "spooler/NetworkPrinterType.h"
#include "spooler/PortAddress.h"
#include "spooler/SpoolerEnumeration.h"
#include "spooler/SpoolerHelper.h"
#include "spooler/TextCompare.h"

namespace {

// Printers that never print through a network port: files, parallel and
// serial ports, and the fax driver.
bool IsDroppedByName(std::u16string_view portName, std::u16string_view driverName) {
  return portName.starts_with(u"FILE:") || portName.starts_with(u"LPT") ||
         portName.starts_with(u"COM") ||
         driverName.find(u"network pc fax") != std::u16string_view::npos;
}

}  // namespace

bool SpoolerHelper::LoadSpoolerList(std::list<PrinterInfo>& printerList) {
  const SpoolerEnumeration printers = EnumerateInTwoCalls(
      [](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
        return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer, size, needed, returned);
      },
      [](DWORD lastError) {
        WriteDebugLine(u"EnumPrinters Error, %d", {static_cast<std::int32_t>(lastError)});
      });
  if (!printers.buffer || !printers.fetched) {
    return false;
  }

  for (const PRINTER_INFO_2W& printer : printers.Records<PRINTER_INFO_2W>()) {
    const std::u16string portName(FieldText(printer.pPortName));
    if (IsDroppedByName(portName, FieldText(printer.pDriverName))) {
      continue;
    }
    PORT_TYPE portType = PORT_TYPE_UNKNOWN;
    if (!GetPortType(portName, portType)) {
      portType = PORT_TYPE_UNKNOWN;
    }
    if (portType != PORT_TYPE_TCPIP) {
      continue;
    }

    PrinterInfo info;
    info.m_wsPortName = portName;
    std::u16string szPortName(portName);
    std::u16string szPortMonitorName;
    std::int32_t isUSB = 0;
    if (IsNetworkPrinterType(szPortName.data(), szPortMonitorName, isUSB)) {
      std::u16string ipAddress;
      info.m_wsIpAddress = GetIpAddressFromPortName(portName, ipAddress);
    } else {
      info.m_wsIpAddress = portName;
    }
    printerList.push_back(info);
  }
  return true;
}
