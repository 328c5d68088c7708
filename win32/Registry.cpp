#include "win32/Registry.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "win32/CallLog.h"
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

// Hash and equality of key paths as the registry compares them, so that a
// key is found by any spelling of its path without a folded copy of it.
struct FoldedHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view text) const {
    std::size_t hash = 14695981039346656037u;  // FNV-1a
    for (const char16_t c : text) {
      hash = (hash ^ Fold(c)) * 1099511628211u;
    }
    return hash;
  }
};

struct FoldedEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
  }
};

// Orders names as the registry compares them, so that a value is found by
// any spelling of its name without a folded copy of it.
struct FoldedLess {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
  }
};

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
  std::map<std::u16string, Value, FoldedLess> values;
};

struct OpenKey {
  std::u16string path;  // as the caller wrote it, hive name first
  const Key* key;       // its node in the tree; null for a hive that has no key yet
};

struct State {
  mutable std::mutex mutex;
  // By full path, in the spelling that created the key. Nodes stay where
  // they are until Reset, so an open key can hold on to its node.
  std::unordered_map<std::u16string, Key, FoldedHash, FoldedEqual> keys;
  std::map<std::uintptr_t, OpenKey> open;
  std::uintptr_t nextHandle = 0x1000;
  OneShotFaults<RegistryCall, LSTATUS> faults;
  std::map<RegistryCall, std::size_t> counts;
  std::vector<RegOpenKeyRecord> openCalls;
  std::vector<RegQueryValueRecord> queryCalls;

  static const Hive* FindHive(HKEY handle) {
    for (const Hive& hive : kHives) {
      if (hive.handle == handle) {
        return &hive;
      }
    }
    return nullptr;
  }

  const Key* FindKey(std::u16string_view fullPath) const {
    const auto found = keys.find(fullPath);
    return found == keys.end() ? nullptr : &found->second;
  }

  // The full path of a hive or open key as written, or nothing for a bad
  // handle. The view lasts until the key is closed.
  std::optional<std::u16string_view> PathOf(HKEY handle) const {
    if (const Hive* hive = FindHive(handle)) {
      return hive->name;
    }
    const auto found = open.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == open.end()) {
      return std::nullopt;
    }
    return found->second.path;
  }

  // The key behind a hive or open handle: an empty optional for a bad
  // handle, a null key for a hive that has no key yet.
  std::optional<const Key*> KeyOf(HKEY handle) const {
    if (const Hive* hive = FindHive(handle)) {
      return FindKey(hive->name);
    }
    const auto found = open.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == open.end()) {
      return std::nullopt;
    }
    return found->second.key != nullptr ? found->second.key : FindKey(found->second.path);
  }

  // The key and every key above it.
  Key& Create(std::u16string_view fullPath) {
    for (std::size_t end = 0;; ++end) {
      end = std::min(fullPath.find(u'\\', end), fullPath.size());
      Key& key = Emplace(fullPath.substr(0, end));
      if (end == fullPath.size()) {
        return key;
      }
    }
  }

  Key& Emplace(std::u16string_view path) {
    auto found = keys.find(path);
    if (found == keys.end()) {
      found = keys.emplace(std::u16string(path), Key{}).first;
    }
    return found->second;
  }

  // Every call is counted here, whether or not a fault was waiting for it.
  std::optional<LSTATUS> TakeFault(RegistryCall call) {
    ++counts[call];
    return faults.Take(call);
  }
};

State& TheState() {
  static State state;
  return state;
}

std::u16string FullPath(HKEY hive, std::u16string_view keyPath) {
  std::u16string path;
  if (const Hive* known = State::FindHive(hive)) {
    path = known->name;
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
  Key& key = state.Create(FullPath(hive, keyPath));
  key.values.insert_or_assign(std::u16string(valueName), Value{type, std::move(data)});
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
  TheState().faults.Arm(call, error);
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
  state.faults.Clear();
  state.counts.clear();
  state.openCalls.clear();
  state.queryCalls.clear();
}

RegistryState& Registry() {
  static RegistryState registry;
  return registry;
}

std::optional<HKEY> HiveFromName(std::u16string_view name) {
  for (const Hive& hive : kHives) {
    if (FoldedEqual()(name, hive.name) || FoldedEqual()(name, hive.shortName)) {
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
  const std::optional<std::u16string_view> base = state.PathOf(hKey);
  const std::u16string_view subKey = lpSubKey == nullptr ? u"" : lpSubKey;
  std::u16string path;
  path.reserve(base.value_or(u"").size() + 1 + subKey.size());
  path = base.value_or(u"");
  win32::AppendPath(path, subKey);
  const auto record = [&](LSTATUS result) {
    state.openCalls.push_back({path, ulOptions, samDesired, result});
    return result;
  };
  if (phkResult != nullptr) {
    *phkResult = nullptr;
  }
  if (const auto fault = state.TakeFault(win32::RegistryCall::RegOpenKeyExW)) {
    return record(*fault);
  }
  if (phkResult == nullptr) {
    return record(win32::Status(ERROR_INVALID_PARAMETER));
  }
  if (!base) {
    return record(win32::Status(ERROR_INVALID_HANDLE));
  }
  const win32::Key* key = state.FindKey(path);
  if (key == nullptr && path != *base) {
    return record(win32::Status(ERROR_FILE_NOT_FOUND));
  }
  const std::uintptr_t handle = state.nextHandle;
  state.nextHandle += 4;
  const LSTATUS result = record(win32::Status(ERROR_SUCCESS));
  state.open.emplace(handle, win32::OpenKey{std::move(path), key});
  *phkResult = reinterpret_cast<HKEY>(handle);
  return result;
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData) {
  win32::State& state = win32::TheState();
  std::lock_guard lock(state.mutex);
  const std::u16string_view name = lpValueName == nullptr ? u"" : lpValueName;
  const DWORD sizeIn = lpcbData != nullptr ? *lpcbData : 0;
  const bool zeroed =
      lpData == nullptr || std::all_of(lpData, lpData + sizeIn, [](BYTE b) { return b == 0; });
  const auto record = [&](LSTATUS result) {
    state.queryCalls.push_back(
        {std::u16string(name), lpType != nullptr ? *lpType : 0, sizeIn, zeroed, result});
    return result;
  };
  if (const auto fault = state.TakeFault(win32::RegistryCall::RegQueryValueExW)) {
    return record(*fault);
  }
  const std::optional<const win32::Key*> key = state.KeyOf(hKey);
  if (!key) {
    return record(win32::Status(ERROR_INVALID_HANDLE));
  }
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) {
    return record(win32::Status(ERROR_INVALID_PARAMETER));
  }
  if (*key == nullptr) {
    return record(win32::Status(ERROR_FILE_NOT_FOUND));
  }
  const auto value = (*key)->values.find(name);
  if (value == (*key)->values.end()) {
    return record(win32::Status(ERROR_FILE_NOT_FOUND));
  }
  const std::vector<BYTE>& data = value->second.data;
  // A size beyond what a DWORD holds is reported as the largest one, and never fits.
  const auto size = static_cast<DWORD>(std::min<std::size_t>(data.size(), UINT32_MAX));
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
  if (sizeIn < data.size()) {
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
  if (win32::State::FindHive(hKey) != nullptr) {
    return win32::Status(ERROR_SUCCESS);
  }
  if (state.open.erase(reinterpret_cast<std::uintptr_t>(hKey)) == 0) {
    return win32::Status(ERROR_INVALID_HANDLE);
  }
  return win32::Status(ERROR_SUCCESS);
}
