#include "win32/Com.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win32/CallLog.h"
#include "win32/ComState.h"
#include "win32/LastError.h"
#include "win32/Loader.h"
#include "win32/Registry.h"
#include "win32/RegistryState.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

struct State {
  mutable std::mutex mutex;
  OneShotFaults<ComCall, HRESULT> faults;
  CallLog<ComCall, ComCallRecord> calls;
};

State& TheState() {
  static State state;
  return state;
}

// The fault waiting for the call, if any; it is used up.
std::optional<HRESULT> TakeFault(ComCall call) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.faults.Take(call);
}

void Record(const ComCallRecord& record) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.calls.Add(record);
}

// The calling thread's apartment. The component libraries it holds keep one
// loader reference each until the apartment closes.
class Apartment {
 public:
  Apartment() = default;
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;
  // A thread that ends with COM open leaves its libraries loaded: objects of
  // theirs may still be in use elsewhere.
  ~Apartment() = default;

  ComApartment Kind() const { return kind_; }
  std::size_t Openings() const { return openings_; }
  std::size_t Libraries() const { return libraries_.size(); }

  HRESULT Open(ComApartment kind) {
    if (openings_ == 0) {
      kind_ = kind;
      openings_ = 1;
      return S_OK;
    }
    if (kind != kind_) {
      return RPC_E_CHANGED_MODE;
    }
    ++openings_;
    return S_FALSE;
  }

  // False when there was no opening to close.
  bool CloseOne() {
    if (openings_ == 0) {
      return false;
    }
    if (--openings_ == 0) {
      CloseAll();
    }
    return true;
  }

  void CloseAll() {
    for (const HMODULE library : libraries_) {
      FreeLibrary(library);
    }
    libraries_.clear();
    kind_ = ComApartment::None;
    openings_ = 0;
  }

  // Takes over one loader reference; a library already held gives it back at once.
  void Hold(HMODULE library) {
    if (std::find(libraries_.begin(), libraries_.end(), library) != libraries_.end()) {
      FreeLibrary(library);
    } else {
      libraries_.push_back(library);
    }
  }

 private:
  ComApartment kind_ = ComApartment::None;
  std::size_t openings_ = 0;
  std::vector<HMODULE> libraries_;
};

thread_local Apartment t_apartment;

// An open registry key, closed when it goes out of scope.
class ClassKey {
 public:
  explicit ClassKey(const std::u16string& path) {
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key_) !=
        static_cast<LSTATUS>(ERROR_SUCCESS)) {
      key_ = nullptr;
    }
  }
  ClassKey(const ClassKey&) = delete;
  ClassKey& operator=(const ClassKey&) = delete;
  ~ClassKey() {
    if (key_ != nullptr) {
      RegCloseKey(key_);
    }
  }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The library registered for the class, or nothing when the class has no
// in-process server with a path.
std::optional<std::u16string> InprocServerPath(const CLSID& clsid) {
  const ClassKey key(u"CLSID\\" + GuidText(clsid) + u"\\InprocServer32");
  if (key.Get() == nullptr) {
    return std::nullopt;
  }
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExW(key.Get(), nullptr, nullptr, &type, nullptr, &size) !=
          static_cast<LSTATUS>(ERROR_SUCCESS) ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  // One unit more than the data, so that text stored without its NUL ends too.
  std::u16string path(size / sizeof(char16_t) + 1, u'\0');
  size = static_cast<DWORD>(path.size() * sizeof(char16_t));
  if (RegQueryValueExW(key.Get(), nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(path.data()),
                       &size) != static_cast<LSTATUS>(ERROR_SUCCESS)) {
    return std::nullopt;
  }
  path.resize(std::min<std::size_t>(path.find(u'\0'), size / sizeof(char16_t)));
  if (path.empty()) {
    return std::nullopt;
  }
  return path;
}

HRESULT Activate(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid,
                 void** object) {
  if (t_apartment.Kind() == ComApartment::None) {
    return CO_E_NOTINITIALIZED;
  }
  if ((context & CLSCTX_INPROC_SERVER) == 0) {
    return REGDB_E_CLASSNOTREG;
  }
  const std::optional<std::u16string> path = InprocServerPath(clsid);
  if (!path) {
    return REGDB_E_CLASSNOTREG;
  }
  const HMODULE library = LoadLibraryW(path->c_str());
  if (library == nullptr) {
    return HRESULT_FROM_WIN32(GetLastError());
  }
  // Through the generic function type, which converts to any other.
  const auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, "DllGetClassObject")));
  if (getClassObject == nullptr) {
    FreeLibrary(library);
    return CO_E_ERRORINDLL;
  }
  void* factoryObject = nullptr;
  const HRESULT got = getClassObject(clsid, IID_IClassFactory, &factoryObject);
  if (FAILED(got) || factoryObject == nullptr) {
    FreeLibrary(library);
    return FAILED(got) ? got : CO_E_ERRORINDLL;
  }
  t_apartment.Hold(library);
  auto* factory = static_cast<IClassFactory*>(factoryObject);
  const HRESULT created = factory->CreateInstance(outer, iid, object);
  factory->Release();
  return created;
}

HRESULT Open(ComCall call, void* reserved, DWORD flags) {
  constexpr DWORD kKnownFlags =
      COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;
  HRESULT result = E_INVALIDARG;
  if (const std::optional<HRESULT> fault = TakeFault(call)) {
    result = *fault;
  } else if (reserved == nullptr && (flags & ~kKnownFlags) == 0) {
    result =
        t_apartment.Open((flags & COINIT_APARTMENTTHREADED) != 0 ? ComApartment::SingleThreaded
                                                                 : ComApartment::Multithreaded);
  }
  Record({call, std::this_thread::get_id(), result, {}, {}, flags});
  return result;
}

}  // namespace

void ComState::RegisterInprocServer(const CLSID& clsid, std::u16string_view libraryPath) {
  Registry().SetString(HKEY_CLASSES_ROOT, u"CLSID\\" + GuidText(clsid) + u"\\InprocServer32", u"",
                       libraryPath);
}

void ComState::FailNextCall(ComCall call, HRESULT error) {
  std::lock_guard lock(TheState().mutex);
  TheState().faults.Arm(call, error);
}

std::size_t ComState::CallCount(ComCall call) const {
  std::lock_guard lock(TheState().mutex);
  return TheState().calls.Count(call);
}

std::vector<ComCallRecord> ComState::Calls() const {
  std::lock_guard lock(TheState().mutex);
  return TheState().calls.Records();
}

std::vector<ComCallRecord> ComState::Creations(const CLSID& clsid) const {
  std::vector<ComCallRecord> creations;
  for (const ComCallRecord& record : Calls()) {
    if (record.call == ComCall::CoCreateInstance && record.clsid == clsid) {
      creations.push_back(record);
    }
  }
  return creations;
}

ThreadCom ComState::CallingThread() const {
  return {t_apartment.Kind(), t_apartment.Openings(), t_apartment.Libraries()};
}

void ComState::Reset() {
  {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.faults.Clear();
    state.calls.Clear();
  }
  t_apartment.CloseAll();
}

ComState& Com() {
  static ComState state;
  return state;
}

std::u16string GuidText(const GUID& guid) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text = u"{";
  const auto hex = [&](std::uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
      text += kDigits[(value >> shift) & 0xF];
    }
  };
  hex(guid.Data1, 8);
  text += u'-';
  hex(guid.Data2, 4);
  text += u'-';
  hex(guid.Data3, 4);
  text += u'-';
  for (int i = 0; i < 8; ++i) {
    if (i == 2) {
      text += u'-';
    }
    hex(guid.Data4[i], 2);
  }
  text += u'}';
  return text;
}

}  // namespace win32

HRESULT CoInitializeEx(void* pvReserved, DWORD dwCoInit) {
  return win32::Open(win32::ComCall::CoInitializeEx, pvReserved, dwCoInit);
}

HRESULT CoInitialize(void* pvReserved) {
  return win32::Open(win32::ComCall::CoInitialize, pvReserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
  const bool closed = win32::t_apartment.CloseOne();
  win32::Record({win32::ComCall::CoUninitialize,
                 std::this_thread::get_id(),
                 closed ? S_OK : S_FALSE,
                 {},
                 {},
                 0});
}

HRESULT CoCreateInstance(const CLSID& rclsid, IUnknown* pUnkOuter, DWORD dwClsContext,
                         const IID& riid, void** ppv) {
  HRESULT result = E_POINTER;
  if (const std::optional<HRESULT> fault = win32::TakeFault(win32::ComCall::CoCreateInstance)) {
    result = *fault;
  } else if (ppv != nullptr) {
    *ppv = nullptr;
    result = win32::Activate(rclsid, pUnkOuter, dwClsContext, riid, ppv);
  }
  if (ppv != nullptr && FAILED(result)) {
    *ppv = nullptr;
  }
  win32::Record({win32::ComCall::CoCreateInstance, std::this_thread::get_id(), result, rclsid, riid,
                 dwClsContext});
  return result;
}
