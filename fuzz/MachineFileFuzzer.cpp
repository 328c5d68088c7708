// The machine-file loader on any text: a bad file is a UsageError and
// nothing else; a good one gives a machine that the listing runs on.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "host/CommandLine.h"
#include "host/MachineFile.h"
#include "interface/NativeHelper.h"
#include "win32/Machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    host::LoadMachineText(text, "fuzz.json");
  } catch (const host::UsageError&) {
    return 0;  // refused with a message, as a bad file should be
  }

  // Whatever the file held, the listing completes, and every record has both
  // fields set and not empty.
  NativeWrapper::NativeHelper helper;
  const NativeWrapper::TCPIPPrinterList list = System::gcnew<
      System::Collections::Generic::List<System::Handle<NativeWrapper::TCPIPPrinter>>>();
  if (!helper.GetTCPIPPrinterList(list)) {
    fuzzing::Fail("the listing failed on a loaded machine");
  }
  for (const System::Handle<NativeWrapper::TCPIPPrinter>& printer : *list) {
    if (printer->m_wsPortName == nullptr || printer->m_wsIpAddress == nullptr ||
        printer->m_wsPortName.Length() == 0 || printer->m_wsIpAddress.Length() == 0) {
      fuzzing::Fail("a listed printer lacks its port name or address");
    }
  }
  return 0;
}
