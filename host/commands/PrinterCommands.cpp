#include <ostream>

#include "host/MachineOptions.h"
#include "host/Text.h"
#include "host/commands/Commands.h"
#include "interface/NativeHelper.h"

namespace host {
namespace {

int RunPrinters(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
  const PreparedMachine machine = PrepareMachine(commandLine, err);
  NativeWrapper::NativeHelper helper;
  const NativeWrapper::TCPIPPrinterList printers = System::gcnew<
      System::Collections::Generic::List<System::Handle<NativeWrapper::TCPIPPrinter>>>();
  const bool listed = helper.GetTCPIPPrinterList(printers);
  for (const auto& printer : *printers) {
    out << ToUtf8(printer->m_wsPortName) << '\t' << ToUtf8(printer->m_wsIpAddress) << '\n';
  }
  return listed ? 0 : 1;
}

int RunAddress(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
  const PreparedMachine machine = PrepareMachine(commandLine, err);
  NativeWrapper::NativeHelper helper;
  const System::String portName(FromUtf8(commandLine.Arguments().at(0), "address: PORT"));
  out << ToUtf8(helper.GetIpAddressForPortName(portName)) << '\n';
  return 0;
}

}  // namespace

Command PrintersCommand() {
  return {"printers",
          "printers [--machine FILE] [--debug]",
          "list the printers on standard TCP/IP ports: port name, TAB, address",
          {kMachineOption, kDebugOption},
          0,
          0,
          RunPrinters};
}

Command AddressCommand() {
  return {"address",
          "address PORT [--machine FILE] [--debug]",
          "print the address configured behind a port name",
          {kMachineOption, kDebugOption},
          1,
          1,
          RunAddress};
}

}  // namespace host
