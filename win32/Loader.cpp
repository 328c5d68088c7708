#include "win32/Loader.h"

#include <dlfcn.h>
#include <link.h>

#include <map>
#include <mutex>

#include "win32/CallLog.h"
#include "win32/LastError.h"
#include "win32/LibrarySearch.h"
#include "win32/LoaderState.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

// The references that LoadLibraryW has handed out, by handle. The dynamic
// linker counts its own references as well; this table is what lets a
// handle without a reference be refused instead of reaching dlclose or dlsym.
struct State {
  mutable std::mutex mutex;
  std::map<void*, std::size_t> references;
  CallLog<LoaderCall, LoaderCallRecord> calls;

  void Record(LoaderCallRecord record) { calls.Add(std::move(record)); }
};

State& TheState() {
  static State state;
  return state;
}

void* Handle(HMODULE module) {
  return static_cast<void*>(module);
}

// Whether the address lies in the module itself rather than in one of the
// libraries it depends on, which dlsym searches as well.
bool BelongsTo(void* handle, void* symbol) {
  link_map* module = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &module) != 0) {
    return false;
  }
  Dl_info info{};
  void* owner = nullptr;
  return dladdr1(symbol, &info, &owner, RTLD_DL_LINKMAP) != 0 && owner == module;
}

void* Load(LPCWSTR name) {
  if (name == nullptr || *name == u'\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::optional<std::string> utf8Name = LibraryNameToUtf8(name);
  if (!utf8Name) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  const std::optional<std::filesystem::path> file = FindLibrary(*utf8Name);
  // Outside the lock: the library's initialisers may load libraries themselves.
  void* handle = file ? dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (handle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
  }
  return handle;
}

}  // namespace

std::size_t LoaderState::CallCount(LoaderCall call) const {
  std::lock_guard lock(TheState().mutex);
  return TheState().calls.Count(call);
}

std::vector<LoaderCallRecord> LoaderState::Calls() const {
  std::lock_guard lock(TheState().mutex);
  return TheState().calls.Records();
}

void LoaderState::Reset() {
  std::lock_guard lock(TheState().mutex);
  TheState().calls.Clear();
}

LoaderState& Loader() {
  static LoaderState loader;
  return loader;
}

}  // namespace win32

using win32::LoaderCall;
using win32::TheState;

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) {
  void* handle = win32::Load(lpLibFileName);
  std::lock_guard lock(TheState().mutex);
  if (handle != nullptr) {
    ++TheState().references[handle];
  }
  const HMODULE module = static_cast<HMODULE>(handle);
  TheState().Record({LoaderCall::LoadLibraryW,
                     lpLibFileName ? lpLibFileName : u"",
                     {},
                     module,
                     module != nullptr});
  return module;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  win32::State& state = TheState();
  std::lock_guard lock(state.mutex);
  void* symbol = nullptr;
  if (!state.references.contains(win32::Handle(hModule))) {
    SetLastError(ERROR_INVALID_HANDLE);
  } else if (lpProcName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
  } else {
    // Under the lock, so that no FreeLibrary can unload the module meanwhile.
    symbol = dlsym(win32::Handle(hModule), lpProcName);
    if (symbol == nullptr || !win32::BelongsTo(win32::Handle(hModule), symbol)) {
      symbol = nullptr;
      SetLastError(ERROR_PROC_NOT_FOUND);
    }
  }
  state.Record(
      {LoaderCall::GetProcAddress, {}, lpProcName ? lpProcName : "", hModule, symbol != nullptr});
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  win32::State& state = TheState();
  void* handle = win32::Handle(hLibModule);
  bool referenced = false;
  {
    std::lock_guard lock(state.mutex);
    const auto found = state.references.find(handle);
    referenced = found != state.references.end();
    if (referenced && --found->second == 0) {
      state.references.erase(found);
    }
  }
  // Outside the lock: the library's finalisers may free libraries themselves.
  const bool freed = referenced && dlclose(handle) == 0;
  if (!freed) {
    SetLastError(ERROR_INVALID_HANDLE);
  }
  std::lock_guard lock(state.mutex);
  state.Record({LoaderCall::FreeLibrary, {}, {}, hLibModule, freed});
  return freed ? TRUE : FALSE;
}
