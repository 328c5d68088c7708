#include "spooler/NetworkPrinterType.h"

#include "spooler/DebugLine.h"
#include "spooler/SpoolerEnumeration.h"
#include "spooler/TextCompare.h"
#include "win32/Spooler.h"

namespace {

constexpr std::u16string_view kNoMatchLine =
    u"\nSpoolerWrapper::IsNetworkPrinterType[All matches and guess failed]: "
    u"cstrPortNameToCheck=%s\n";

}  // namespace

BOOL IsNetworkPrinterType(LPWSTR szPortName, std::u16string& szPortMonitorName,
                          std::int32_t& isUSB) {
  if (szPortName == nullptr) {
    return FALSE;
  }
  const std::u16string cstrPortNameToCheck(szPortName);

  const SpoolerEnumeration ports = EnumeratePorts([](DWORD) {});
  if (!ports.buffer) {
    WriteDebugLine(u"\nSpoolerWrapper::IsNetworkPrinterType: lpPortInfo is null!!\n");
    WriteDebugLine(kNoMatchLine, {cstrPortNameToCheck});
    return FALSE;
  }
  if (!ports.fetched) {
    WriteDebugLine(u"\nSpoolerWrapper::IsNetworkPrinterType: EnumPorts Failed: dwLastError=%ld\n",
                   {static_cast<std::int32_t>(ports.fetchError)});
    WriteDebugLine(kNoMatchLine, {cstrPortNameToCheck});
    return FALSE;
  }

  for (const PORT_INFO_2W& port : ports.Records<PORT_INFO_2W>()) {
    if (!EqualsIgnoringAsciiCase(FieldText(port.pPortName), cstrPortNameToCheck)) {
      continue;
    }
    const std::u16string_view monitor = FieldText(port.pMonitorName);
    szPortMonitorName = monitor;
    if (EqualsIgnoringAsciiCase(monitor, u"USB Print Monitor") ||
        EqualsIgnoringAsciiCase(monitor, u"Dynamic Print Monitor")) {
      isUSB = 1;
      return FALSE;
    }
    if (EqualsIgnoringAsciiCase(monitor, u"TCPMON.DLL") ||
        EqualsIgnoringAsciiCase(monitor, u"WSD Port Monitor")) {
      return TRUE;
    }
    const std::u16string upperMonitor = ToUpperAscii(monitor);
    if (upperMonitor.find(u"WSD") != std::u16string::npos) {
      WriteDebugLine(
          u"\nSpoolerWrapper::IsNetworkPrinterType[Best Guess - WSD Port]: "
          u"cstrPortNameToCheck=%s, cstrPortMonitorNameFromEnum=%s\n",
          {cstrPortNameToCheck, upperMonitor});
      szPortMonitorName = u"WSD Port Monitor";
      return TRUE;
    }
  }
  WriteDebugLine(kNoMatchLine, {cstrPortNameToCheck});
  return FALSE;
}
