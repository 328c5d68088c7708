#pragma once

// The stand-in Input Method Manager's windows and what it has been asked.

#include <cstddef>
#include <vector>

#include "win32/Imm.h"

namespace win32 {

struct WindowEntry {
  HWND handle;
  bool hasContext;
  DWORD conversion;
  DWORD sentence;
  bool statusFails;  // ImmGetConversionStatus on its context returns FALSE
};

enum class ImmCall { ImmGetContext, ImmGetConversionStatus, ImmReleaseContext };

struct ImmCallRecord {
  ImmCall call;
  HWND window;   // null for ImmGetConversionStatus
  HIMC context;  // the context asked about, or the one handed out
  BOOL result;   // for ImmGetContext: TRUE when a context was handed out
};

// All members are safe to call from several threads.
class ImmState {
 public:
  // A window with the same handle is replaced.
  void AddWindow(const WindowEntry& window);

  std::size_t CallCount(ImmCall call) const;
  std::vector<ImmCallRecord> Calls() const;
  std::size_t OutstandingContexts() const;  // got and not yet released

  // Forgets every window, count and record.
  void Reset();
};

ImmState& Imm();

}  // namespace win32
