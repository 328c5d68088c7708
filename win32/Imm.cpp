/*
 * Answers the input-context calls from a table of windows filled through AddWindow. ImmGetContext
 * looks a window up by handle and raises its outstanding count, ImmGetConversionStatus goes from
 * the context back to its window, and ImmReleaseContext lowers the count. Each of the three
 * records its outcome, failures included, under the mutex that also guards the table.
 */
#include "win32/Imm.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "win32/CallLog.h"
#include "win32/ImmState.h"
#include "win32/LastError.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

struct Window {
  WindowEntry entry;
  HIMC context;  // null for a window without one
  std::size_t outstanding = 0;
};

struct State {
  mutable std::mutex mutex;
  std::map<HWND, Window> windows;
  std::uintptr_t nextContext = 0x7000;
  CallLog<ImmCall, ImmCallRecord> calls;

  Window* FindByContext(HIMC context) {
    for (auto& [handle, window] : windows) {
      // Windows without a context store null, so a null argument must not be compared with them.
      if (context != nullptr && window.context == context) {
        return &window;
      }
    }
    return nullptr;
  }

  void Record(const ImmCallRecord& record) { calls.Add(record); }
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void ImmState::AddWindow(const WindowEntry& window) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  HIMC context = nullptr;
  // Handles are plain numbers that nothing here dereferences: the first window with a context gets
  // 0x7000, the next 0x7010.
  if (window.hasContext) {
    context = reinterpret_cast<HIMC>(state.nextContext);
    state.nextContext += 0x10;
  }
  // Replacing a window sets its outstanding count back to 0 and drops its old context, which can
  // then no longer be queried or released.
  state.windows.insert_or_assign(window.handle, Window{window, context});
}

std::size_t ImmState::CallCount(ImmCall call) const {
  std::lock_guard lock(TheState().mutex);
  return TheState().calls.Count(call);
}

std::vector<ImmCallRecord> ImmState::Calls() const {
  std::lock_guard lock(TheState().mutex);
  return TheState().calls.Records();
}

std::size_t ImmState::OutstandingContexts() const {
  std::lock_guard lock(TheState().mutex);
  std::size_t outstanding = 0;
  for (const auto& [handle, window] : TheState().windows) {
    outstanding += window.outstanding;
  }
  return outstanding;
}

void ImmState::Reset() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  // The context counter is not rewound, so a handle from before the reset matches no window added
  // afterwards.
  state.windows.clear();
  state.calls.Clear();
}

ImmState& Imm() {
  static ImmState state;
  return state;
}

}  // namespace win32

HIMC ImmGetContext(HWND hWnd) {
  win32::State& state = win32::TheState();
  std::lock_guard lock(state.mutex);
  HIMC context = nullptr;
  const auto found = state.windows.find(hWnd);
  if (found == state.windows.end()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  } else if (found->second.context != nullptr) {
    context = found->second.context;
    // Repeated calls hand out the same context but count separately: two gets need two releases.
    ++found->second.outstanding;
  }
  state.Record({win32::ImmCall::ImmGetContext, hWnd, context, context != nullptr ? TRUE : FALSE});
  return context;
}

BOOL ImmGetConversionStatus(HIMC hIMC, LPDWORD lpfdwConversion, LPDWORD lpfdwSentence) {
  win32::State& state = win32::TheState();
  std::lock_guard lock(state.mutex);
  BOOL result = FALSE;
  const win32::Window* window = state.FindByContext(hIMC);
  if (window != nullptr && !window->entry.statusFails) {
    if (lpfdwConversion != nullptr) {
      *lpfdwConversion = window->entry.conversion;
    }
    if (lpfdwSentence != nullptr) {
      *lpfdwSentence = window->entry.sentence;
    }
    result = TRUE;
  }
  state.Record({win32::ImmCall::ImmGetConversionStatus, nullptr, hIMC, result});
  return result;
}

BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC) {
  win32::State& state = win32::TheState();
  std::lock_guard lock(state.mutex);
  BOOL result = FALSE;
  const auto found = state.windows.find(hWnd);
  // The count is unsigned, so a surplus release has to be refused here before the decrement could
  // wrap it.
  if (found != state.windows.end() && hIMC != nullptr && found->second.context == hIMC &&
      found->second.outstanding > 0) {
    --found->second.outstanding;
    result = TRUE;
  }
  state.Record({win32::ImmCall::ImmReleaseContext, hWnd, hIMC, result});
  return result;
}
