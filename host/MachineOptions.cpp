#include "host/MachineOptions.h"

#include <ostream>

#include "host/MachineFile.h"
#include "host/Text.h"
#include "win32/DebugOutput.h"

namespace host {

void PrepareMachine(const CommandLine& commandLine, std::ostream& err) {
  if (const auto path = commandLine.Value(kMachineOption.name)) {
    LoadMachineFile(*path);
  } else {
    LoadMachineText(SampleMachine(), "the sample machine");
  }
  if (commandLine.Has(kDebugOption.name)) {
    win32::AddDebugOutputSink(
        [&err](std::u16string_view line) { err << ToUtf8(line) << std::flush; });
  }
}

}  // namespace host
