/*
 * Loads the machine a command asked for and, with --debug, ties a debug sink to the returned
 * object, whose destructor removes it.
 */
#include "host/MachineOptions.h"

#include <ostream>

#include "host/MachineFile.h"
#include "host/Text.h"

namespace host {

PreparedMachine::~PreparedMachine() {
  if (sink_) {
    win32::RemoveDebugOutputSink(*sink_);
  }
}

PreparedMachine PrepareMachine(const CommandLine& commandLine, std::ostream& err) {
  if (const auto path = commandLine.Value(kMachineOption.name)) {
    LoadMachineFile(*path);
  } else {
    LoadMachineText(SampleMachine(), "the sample machine");
  }
  if (!commandLine.Has(kDebugOption.name)) {
    return PreparedMachine(std::nullopt);
  }
  // The sink holds err by reference, so the stream must outlive the returned PreparedMachine.
  return PreparedMachine(win32::AddDebugOutputSink(
      [&err](std::u16string_view line) { err << ToUtf8(line) << std::flush; }));
}

}  // namespace host
