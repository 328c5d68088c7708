#pragma once

// The stand-in spooler's machine: the printers and ports that it lists, the
// faults that a test can ask for, and what it has been asked.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win32/WinTypes.h"

namespace win32 {

// A field without a value stands for a null pointer in the record.
struct PrinterEntry {
  std::optional<std::u16string> name;
  std::optional<std::u16string> portName;
  std::optional<std::u16string> driverName;
};

struct PortEntry {
  std::optional<std::u16string> name;
  std::optional<std::u16string> monitorName;
  std::optional<std::u16string> description;
};

enum class SpoolerCall { EnumPrintersW, EnumPortsW };

struct SpoolerCallRecord {
  SpoolerCall call;
  bool hadBuffer;
  DWORD cbBuf;
  BOOL result;
  DWORD lastError;  // as the call left it
  DWORD flags;      // EnumPrintersW's flags; 0 for EnumPortsW
  DWORD level;
  bool hadName;  // a server name was passed, even an empty one
};

// All members are safe to call from several threads.
class SpoolerState {
 public:
  void SetPrinters(std::vector<PrinterEntry> printers);
  void AddPrinter(PrinterEntry printer);
  void SetPorts(std::vector<PortEntry> ports);
  void AddPort(PortEntry port);

  // The next call of that kind fails with the error and writes nothing.
  void FailNextCall(SpoolerCall call, DWORD error);
  // Runs the action once, right after the next call of that kind returns: the
  // place to change the machine between a size query and its fetch.
  void AfterNextCall(SpoolerCall call, std::function<void()> action);

  std::size_t CallCount(SpoolerCall call) const;
  std::vector<SpoolerCallRecord> Calls() const;

  // Forgets printers, ports, faults and the call log.
  void Reset();
};

SpoolerState& Spooler();

}  // namespace win32
