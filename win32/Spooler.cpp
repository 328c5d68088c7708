#include "win32/Spooler.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "win32/LastError.h"
#include "win32/SpoolerState.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

struct Fault {
  std::optional<DWORD> failWith;
  std::function<void()> afterCall;
};

struct State {
  mutable std::mutex mutex;
  std::vector<PrinterEntry> printers;
  std::vector<PortEntry> ports;
  std::map<SpoolerCall, Fault> faults;
  std::vector<SpoolerCallRecord> calls;
};

State& TheState() {
  static State state;
  return state;
}

// Sizes are summed wider than a DWORD, so that a list too large to report
// can never wrap into one that seems to fit.
std::uint64_t StringBytes(const std::optional<std::u16string>& text) {
  return text ? (std::uint64_t{text->size()} + 1) * sizeof(WCHAR) : 0;
}

// Copies the text behind the records and returns where it now lies.
LPWSTR Place(const std::optional<std::u16string>& text, LPBYTE& cursor) {
  if (!text) {
    return nullptr;
  }
  auto* placed = reinterpret_cast<LPWSTR>(cursor);
  const auto bytes = static_cast<std::size_t>(StringBytes(text));
  std::memcpy(cursor, text->c_str(), bytes);
  cursor += bytes;
  return placed;
}

std::uint64_t BytesNeeded(const PrinterEntry& printer) {
  return StringBytes(printer.name) + StringBytes(printer.portName) +
         StringBytes(printer.driverName);
}

std::uint64_t BytesNeeded(const PortEntry& port) {
  return StringBytes(port.name) + StringBytes(port.monitorName) + StringBytes(port.description);
}

void Fill(PRINTER_INFO_2W& record, const PrinterEntry& printer, LPBYTE& cursor) {
  record = PRINTER_INFO_2W{};
  record.pPrinterName = Place(printer.name, cursor);
  record.pPortName = Place(printer.portName, cursor);
  record.pDriverName = Place(printer.driverName, cursor);
}

void Fill(PORT_INFO_2W& record, const PortEntry& port, LPBYTE& cursor) {
  record = PORT_INFO_2W{};
  record.pPortName = Place(port.name, cursor);
  record.pMonitorName = Place(port.monitorName, cursor);
  record.pDescription = Place(port.description, cursor);
}

bool IsLocalMachine(LPCWSTR name) {
  return name == nullptr || name[0] == u'\0';
}

// Lays the records into the buffer, their strings behind the array. Returns
// the error of the call, or ERROR_SUCCESS.
template <class Record, class Entry>
DWORD Lay(const std::vector<Entry>& entries, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded,
          LPDWORD pcReturned) {
  std::uint64_t needed = std::uint64_t{entries.size()} * sizeof(Record);
  for (const Entry& entry : entries) {
    needed += BytesNeeded(entry);
  }
  *pcReturned = 0;
  if (needed > UINT32_MAX) {
    *pcbNeeded = 0;
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  *pcbNeeded = static_cast<DWORD>(needed);
  if (entries.empty()) {
    return ERROR_SUCCESS;
  }
  if (buffer == nullptr || cbBuf < needed) {
    return ERROR_INSUFFICIENT_BUFFER;
  }
  auto* records = reinterpret_cast<Record*>(buffer);
  LPBYTE cursor = buffer + entries.size() * sizeof(Record);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Fill(records[i], entries[i], cursor);
  }
  *pcReturned = static_cast<DWORD>(entries.size());
  return ERROR_SUCCESS;
}

// One enumeration call: the argument checks, an injected fault or the list,
// the log entry, then the action that a test wanted after the call.
struct CallArguments {
  DWORD flags;
  DWORD level;
  LPCWSTR name;
};

template <class Record, class Entry>
BOOL Enumerate(SpoolerCall call, std::vector<Entry> State::*list, CallArguments arguments,
               DWORD argumentError, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded,
               LPDWORD pcReturned) {
  State& state = TheState();
  std::function<void()> afterCall;
  DWORD error = ERROR_SUCCESS;
  {
    std::lock_guard lock(state.mutex);
    Fault& fault = state.faults[call];
    afterCall = std::exchange(fault.afterCall, nullptr);
    if (argumentError != ERROR_SUCCESS) {
      error = argumentError;
    } else if (pcbNeeded == nullptr || pcReturned == nullptr) {
      error = RPC_X_NULL_REF_POINTER;
    } else if (buffer == nullptr && cbBuf != 0) {
      error = ERROR_INVALID_USER_BUFFER;
    } else if (fault.failWith) {
      error = *std::exchange(fault.failWith, std::nullopt);
    } else {
      error = Lay<Record>(state.*list, buffer, cbBuf, pcbNeeded, pcReturned);
    }
    if (error != ERROR_SUCCESS) {
      SetLastError(error);
    }
    state.calls.push_back({call, buffer != nullptr, cbBuf, error == ERROR_SUCCESS ? TRUE : FALSE,
                           GetLastError(), arguments.flags, arguments.level,
                           arguments.name != nullptr});
  }
  if (afterCall) {
    afterCall();
  }
  return error == ERROR_SUCCESS ? TRUE : FALSE;
}

}  // namespace

void SpoolerState::SetPrinters(std::vector<PrinterEntry> printers) {
  std::lock_guard lock(TheState().mutex);
  TheState().printers = std::move(printers);
}

void SpoolerState::AddPrinter(PrinterEntry printer) {
  std::lock_guard lock(TheState().mutex);
  TheState().printers.push_back(std::move(printer));
}

void SpoolerState::SetPorts(std::vector<PortEntry> ports) {
  std::lock_guard lock(TheState().mutex);
  TheState().ports = std::move(ports);
}

void SpoolerState::AddPort(PortEntry port) {
  std::lock_guard lock(TheState().mutex);
  TheState().ports.push_back(std::move(port));
}

void SpoolerState::FailNextCall(SpoolerCall call, DWORD error) {
  std::lock_guard lock(TheState().mutex);
  TheState().faults[call].failWith = error;
}

void SpoolerState::AfterNextCall(SpoolerCall call, std::function<void()> action) {
  std::lock_guard lock(TheState().mutex);
  TheState().faults[call].afterCall = std::move(action);
}

std::size_t SpoolerState::CallCount(SpoolerCall call) const {
  std::lock_guard lock(TheState().mutex);
  std::size_t count = 0;
  for (const SpoolerCallRecord& record : TheState().calls) {
    count += record.call == call ? 1 : 0;
  }
  return count;
}

std::vector<SpoolerCallRecord> SpoolerState::Calls() const {
  std::lock_guard lock(TheState().mutex);
  return TheState().calls;
}

void SpoolerState::Reset() {
  std::lock_guard lock(TheState().mutex);
  TheState().printers.clear();
  TheState().ports.clear();
  TheState().faults.clear();
  TheState().calls.clear();
}

SpoolerState& Spooler() {
  static SpoolerState spooler;
  return spooler;
}

}  // namespace win32

BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                   LPDWORD pcbNeeded, LPDWORD pcReturned) {
  DWORD argumentError = ERROR_SUCCESS;
  if (Level != 2) {
    argumentError = ERROR_INVALID_LEVEL;
  } else if ((Flags & PRINTER_ENUM_LOCAL) == 0) {
    argumentError = ERROR_INVALID_FLAGS;
  } else if (!win32::IsLocalMachine(Name)) {
    argumentError = ERROR_INVALID_NAME;
  }
  return win32::Enumerate<PRINTER_INFO_2W>(
      win32::SpoolerCall::EnumPrintersW, &win32::State::printers, {Flags, Level, Name},
      argumentError, pPrinterEnum, cbBuf, pcbNeeded, pcReturned);
}

BOOL EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded,
                LPDWORD pcReturned) {
  DWORD argumentError = ERROR_SUCCESS;
  if (Level != 2) {
    argumentError = ERROR_INVALID_LEVEL;
  } else if (!win32::IsLocalMachine(pName)) {
    argumentError = ERROR_INVALID_NAME;
  }
  return win32::Enumerate<PORT_INFO_2W>(win32::SpoolerCall::EnumPortsW, &win32::State::ports,
                                        {0, Level, pName}, argumentError, pPort, cbBuf, pcbNeeded,
                                        pcReturned);
}
