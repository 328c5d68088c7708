#include "win32/Registry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "win32/RegistryState.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

struct Hive {
  HKEY handle;
  std::u16string_view name;
  std::u16string_view shortName;
};

const Hive kHives[] = {
    {HKEY_CLASSES_ROOT, u"HKEY_CLASSES_ROOT", u"HKCR"},
    {HKEY_CURRENT_USER, u"HKEY_CURRENT_USER", u"HKCU"},
    {HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE", u"HKLM"},
};

// Registry names ignore the case of letters; this folds ASCII and Latin-1.
char16_t Fold(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'\u00E0' && c <= u'\u00FE' && c != u'\u00F7')) {
    return static_cast<char16_t>(c - 0x20);
  }
  return c;
}

std::u16string Folded(std::u16string_view text) {
  std::u16string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), Fold);
  return folded;
}

// Appends the parts of a backslash-separated path; empty parts are skipped.
void AppendPath(std::u16string& path, std::u16string_view subPath) {
  std::size_t start = 0;
  while (start <= subPath.size()) {
    const std::size_t end = std::min(subPath.find(u'\\', start), subPath.size());
    if (end > start) {
      path += u'\\';
      path += subPath.substr(start, end - start);
    }
    start = end + 1;
  }
}

struct Value {
  DWORD type;
  std::vector<BYTE> data;
};

struct Key {
  std::map<std::u16string, Value> values;  // by folded name
};

struct State {
  mutable std::mutex mutex;
  std::map<std::u16string, Key> keys;             // by folded full path
  std::map<std::uintptr_t, std::u16string> open;  // handle to folded full path
  std::uintptr_t nextHandle = 0x1000;
  std::map<RegistryCall, LSTATUS> faults;
  std::map<RegistryCall, std::size_t> counts;
  std::vector<RegOpenKeyRecord> openCalls;
  std::vector<RegQueryValueRecord> queryCalls;

  const Hive* FindHive(HKEY handle) const {
    for (const Hive& hive : kHives) {
      if (hive.handle == handle) {
        return &hive;
      }
    }
    return nullptr;
  }

  // The full path of a hive or open key as written, or nothing for a bad handle.
  std::optional<std::u16string> PathOf(HKEY handle) const {
    if (const Hive* hive = FindHive(handle)) {
      return std::u16string(hive->name);
    }
    const auto found = open.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == open.end()) {
      return std::nullopt;
    }
    return found->second;
  }

  void Create(std::u16string_view fullPath) {
    std::u16string path;
    std::size_t start = 0;
    while (start <= fullPath.size()) {
      const std::size_t end = std::min(fullPath.find(u'\\', start), fullPath.size());
      if (!path.empty()) {
        path += u'\\';
      }
      path += fullPath.substr(start, end - start);
      keys[Folded(path)];
      start = end + 1;
    }
  }

  std::optional<LSTATUS> TakeFault(RegistryCall call) {
    ++counts[call];
    const auto found = faults.find(call);
    if (found == faults.end()) {
      return std::nullopt;
    }
    const LSTATUS error = found->second;
    faults.erase(found);
    return error;
  }
};

State& TheState() {
  static State state;
  return state;
}

std::u16string FullPath(HKEY hive, std::u16string_view keyPath) {
  std::u16string path;
  for (const Hive& known : kHives) {
    if (known.handle == hive) {
      path = known.name;
    }
  }
  AppendPath(path, keyPath);
  return path;
}

LSTATUS Status(DWORD code) {
  return static_cast<LSTATUS>(code);
}

}  // namespace

void RegistryState::CreateKey(HKEY hive, std::u16string_view keyPath) {
  std::lock_guard lock(TheState().mutex);
  TheState().Create(FullPath(hive, keyPath));
}

void RegistryState::SetValue(HKEY hive, std::u16string_view keyPath, std::u16string_view valueName,
                             DWORD type, std::vector<BYTE> data) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  const std::u16string path = FullPath(hive, keyPath);
  state.Create(path);
  state.keys[Folded(path)].values[Folded(valueName)] = Value{type, std::move(data)};
}

void RegistryState::SetString(HKEY hive, std::u16string_view keyPath, std::u16string_view valueName,
                              std::u16string_view text) {
  std::vector<BYTE> data((text.size() + 1) * sizeof(char16_t), 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    data[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
    data[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
  }
  SetValue(hive, keyPath, valueName, REG_SZ, std::move(data));
}

void RegistryState::FailNextCall(RegistryCall call, LSTATUS error) {
  std::lock_guard lock(TheState().mutex);
  TheState().faults[call] = error;
}

std::size_t RegistryState::CallCount(RegistryCall call) const {
  std::lock_guard lock(TheState().mutex);
  const auto found = TheState().counts.find(call);
  return found == TheState().counts.end() ? 0 : found->second;
}

std::size_t RegistryState::OpenKeyCount() const {
  std::lock_guard lock(TheState().mutex);
  return TheState().open.size();
}

std::vector<RegOpenKeyRecord> RegistryState::OpenCalls() const {
  std::lock_guard lock(TheState().mutex);
  return TheState().openCalls;
}

std::vector<RegQueryValueRecord> RegistryState::QueryCalls() const {
  std::lock_guard lock(TheState().mutex);
  return TheState().queryCalls;
}

void RegistryState::Reset() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.keys.clear();
  state.open.clear();
  state.faults.clear();
  state.counts.clear();
  state.openCalls.clear();
  state.queryCalls.clear();
}

RegistryState& Registry() {
  static RegistryState registry;
  return registry;
}

std::optional<HKEY> HiveFromName(std::u16string_view name) {
  const std::u16string folded = Folded(name);
  for (const Hive& hive : kHives) {
    if (folded == hive.name || folded == hive.shortName) {
      return hive.handle;
    }
  }
  return std::nullopt;
}

}  // namespace win32

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                      PHKEY phkResult) {
  win32::State& state = win32::TheState();
  std::lock_guard lock(state.mutex);
  const auto record = [&](std::u16string path, LSTATUS result) {
    state.openCalls.push_back({std::move(path), ulOptions, samDesired, result});
    return result;
  };
  const std::optional<std::u16string> base = state.PathOf(hKey);
  std::u16string path = base.value_or(u"");
  win32::AppendPath(path, lpSubKey == nullptr ? u"" : lpSubKey);
  if (phkResult != nullptr) {
    *phkResult = nullptr;
  }
  if (const auto fault = state.TakeFault(win32::RegistryCall::RegOpenKeyExW)) {
    return record(path, *fault);
  }
  if (phkResult == nullptr) {
    return record(path, win32::Status(ERROR_INVALID_PARAMETER));
  }
  if (!base) {
    return record(path, win32::Status(ERROR_INVALID_HANDLE));
  }
  const std::u16string folded = win32::Folded(path);
  if (!state.keys.contains(folded) && path != *base) {
    return record(path, win32::Status(ERROR_FILE_NOT_FOUND));
  }
  const std::uintptr_t handle = state.nextHandle;
  state.nextHandle += 4;
  state.open[handle] = path;
  *phkResult = reinterpret_cast<HKEY>(handle);
  return record(path, win32::Status(ERROR_SUCCESS));
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData) {
  win32::State& state = win32::TheState();
  std::lock_guard lock(state.mutex);
  const std::u16string name = lpValueName == nullptr ? u"" : lpValueName;
  const DWORD sizeIn = lpcbData != nullptr ? *lpcbData : 0;
  const bool zeroed =
      lpData == nullptr || std::all_of(lpData, lpData + sizeIn, [](BYTE b) { return b == 0; });
  const auto record = [&](LSTATUS result) {
    state.queryCalls.push_back({name, lpType != nullptr ? *lpType : 0, sizeIn, zeroed, result});
    return result;
  };
  if (const auto fault = state.TakeFault(win32::RegistryCall::RegQueryValueExW)) {
    return record(*fault);
  }
  const std::optional<std::u16string> path = state.PathOf(hKey);
  if (!path) {
    return record(win32::Status(ERROR_INVALID_HANDLE));
  }
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) {
    return record(win32::Status(ERROR_INVALID_PARAMETER));
  }
  const auto key = state.keys.find(win32::Folded(*path));
  if (key == state.keys.end()) {
    return record(win32::Status(ERROR_FILE_NOT_FOUND));
  }
  const auto value = key->second.values.find(win32::Folded(name));
  if (value == key->second.values.end()) {
    return record(win32::Status(ERROR_FILE_NOT_FOUND));
  }
  const std::vector<BYTE>& data = value->second.data;
  const auto size = static_cast<DWORD>(data.size());
  if (lpType != nullptr) {
    *lpType = value->second.type;
  }
  if (lpcbData == nullptr) {
    return record(win32::Status(ERROR_SUCCESS));
  }
  *lpcbData = size;
  if (lpData == nullptr) {
    return record(win32::Status(ERROR_SUCCESS));
  }
  if (sizeIn < size) {
    return record(win32::Status(ERROR_MORE_DATA));
  }
  std::copy(data.begin(), data.end(), lpData);
  return record(win32::Status(ERROR_SUCCESS));
}

LSTATUS RegCloseKey(HKEY hKey) {
  win32::State& state = win32::TheState();
  std::lock_guard lock(state.mutex);
  if (const auto fault = state.TakeFault(win32::RegistryCall::RegCloseKey)) {
    return *fault;
  }
  if (state.FindHive(hKey) != nullptr) {
    return win32::Status(ERROR_SUCCESS);
  }
  if (state.open.erase(reinterpret_cast<std::uintptr_t>(hKey)) == 0) {
    return win32::Status(ERROR_INVALID_HANDLE);
  }
  return win32::Status(ERROR_SUCCESS);
}
