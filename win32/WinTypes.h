#pragma once

// The Windows data types that the stand-in platform speaks, with their
// Windows widths: a DWORD and a LONG are 32 bits here as there.

#include <cstdint>

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using WCHAR = char16_t;
using CHAR = char;

using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPCSTR = const CHAR*;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;
