#include "spooler/SpoolerHelper.h"

#include "spooler/NetworkPrinterType.h"
#include "spooler/PortAddress.h"

std::u16string SpoolerHelper::GetIpAddressForPortName(std::u16string wsPortName) {
  std::u16string szPortName(wsPortName.c_str());  // up to the first NUL
  std::u16string szPortMonitorName;
  std::int32_t isUSB = 0;
  if (IsNetworkPrinterType(szPortName.data(), szPortMonitorName, isUSB)) {
    std::u16string ipAddress;
    return GetIpAddressFromPortName(szPortName, ipAddress);
  }
  return wsPortName;
}
