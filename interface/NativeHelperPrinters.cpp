#include <list>

#include "interface/MarshalString.h"
#include "interface/NativeHelper.h"
#include "spooler/PrinterInfo.h"
#include "spooler/SpoolerHelper.h"

namespace NativeWrapper {

bool NativeHelper::GetTCPIPPrinterList(TCPIPPrinterList printerList) {
  std::list<PrinterInfo> printers;
  SpoolerHelper spooler;
  if (!spooler.LoadSpoolerList(printers)) {
    return false;
  }
  for (const PrinterInfo& info : printers) {
    const System::Handle<TCPIPPrinter> printer = System::gcnew<TCPIPPrinter>();
    printer->m_wsIpAddress = marshalString(info.m_wsIpAddress);
    printer->m_wsPortName = marshalString(info.m_wsPortName);
    printerList->Add(printer);
  }
  return true;
}

}  // namespace NativeWrapper
