#pragma once

// The stand-in registry's key tree, its faults and what it has been asked.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/Registry.h"

namespace win32 {

enum class RegistryCall { RegOpenKeyExW, RegQueryValueExW, RegCloseKey };

struct RegOpenKeyRecord {
  std::u16string path;  // the full path that was asked for, hive name first
  DWORD options;
  REGSAM access;
  LSTATUS result;
};

struct RegQueryValueRecord {
  std::u16string valueName;
  DWORD typeIn;          // what *lpType held on entry (0 when lpType was null)
  DWORD sizeIn;          // what *lpcbData held on entry
  bool bufferWasZeroed;  // every byte of the caller's buffer was 0 on entry
  LSTATUS result;
};

// All members are safe to call from several threads.
class RegistryState {
 public:
  // Creates the key and every key above it. keyPath is below the hive, its
  // parts joined with backslashes.
  void CreateKey(HKEY hive, std::u16string_view keyPath);
  // Stores a value, creating its key; the data is kept exactly as given.
  void SetValue(HKEY hive, std::u16string_view keyPath, std::u16string_view valueName, DWORD type,
                std::vector<BYTE> data);
  // Stores REG_SZ text with its terminating NUL.
  void SetString(HKEY hive, std::u16string_view keyPath, std::u16string_view valueName,
                 std::u16string_view text);

  // The next call of that kind fails with the error and does nothing else.
  void FailNextCall(RegistryCall call, LSTATUS error);

  std::size_t CallCount(RegistryCall call) const;
  std::size_t OpenKeyCount() const;  // keys opened and not yet closed
  std::vector<RegOpenKeyRecord> OpenCalls() const;
  std::vector<RegQueryValueRecord> QueryCalls() const;

  // Forgets every key, open handle, fault and record.
  void Reset();
};

RegistryState& Registry();

// The hive for its full name ("HKEY_LOCAL_MACHINE", "HKLM", ...), or nothing.
std::optional<HKEY> HiveFromName(std::u16string_view name);

}  // namespace win32
