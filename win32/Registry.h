#pragma once

// The registry calls, over the key tree that the stand-in holds in memory (see
// win32/RegistryState.h). Key and value names compare without regard to
// letter case; data comes back exactly as it was stored.

#include <cstdint>

#include "win32/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_READ = 0x20019;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// Opens the subkey of an open key or hive; a null or empty subkey opens the
// key itself again. ERROR_FILE_NOT_FOUND when there is no such key, and then
// *phkResult is null. Every key opened must be closed with RegCloseKey.
LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                      PHKEY phkResult);

// Reads a value of an open key; a null or empty name reads the key's default
// value. *lpcbData holds the buffer's size in bytes on entry and the data's
// size on return. ERROR_FILE_NOT_FOUND for a missing value; ERROR_MORE_DATA,
// with nothing written, when the data is longer than the buffer. A null lpData
// asks only for the size.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData);

// Closes a key that RegOpenKeyExW opened; ERROR_INVALID_HANDLE for any other.
LSTATUS RegCloseKey(HKEY hKey);
