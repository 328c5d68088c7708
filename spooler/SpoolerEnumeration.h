#pragma once

#include <memory>
#include <new>
#include <span>

#include "win32/LastError.h"
#include "win32/Spooler.h"
#include "win32/WinTypes.h"

// The spooler's two-call enumeration: a size query without a buffer, a buffer
// of exactly the reported size (also of none), then the fetch into it. The
// buffer, and every string that its records point to, lives as long as this.
struct SpoolerEnumeration {
  std::unique_ptr<BYTE[]> buffer;  // null when it could not be allocated
  BOOL fetched = FALSE;            // the fetch's result
  DWORD fetchError = 0;            // the last error, read right after the fetch
  DWORD count = 0;                 // records written by the fetch

  template <class Record>
  std::span<const Record> Records() const {
    if (!buffer || !fetched) {
      return {};
    }
    return {reinterpret_cast<const Record*>(buffer.get()), count};
  }
};

// call(buffer, size, &needed, &returned) is one spooler enumeration call.
// sizeQueryFailed(lastError) runs right after a size query that returns FALSE.
template <class Call, class SizeQueryFailed>
SpoolerEnumeration EnumerateInTwoCalls(Call call, SizeQueryFailed sizeQueryFailed) {
  DWORD needed = 0;
  DWORD returned = 0;
  if (!call(nullptr, 0, &needed, &returned)) {
    sizeQueryFailed(GetLastError());
  }
  SpoolerEnumeration enumeration;
  enumeration.buffer.reset(new (std::nothrow) BYTE[needed]);
  if (!enumeration.buffer) {
    return enumeration;
  }
  enumeration.fetched = call(enumeration.buffer.get(), needed, &needed, &enumeration.count);
  enumeration.fetchError = GetLastError();
  return enumeration;
}

// The local machine's ports at level 2.
template <class SizeQueryFailed>
SpoolerEnumeration EnumeratePorts(SizeQueryFailed sizeQueryFailed) {
  return EnumerateInTwoCalls(
      [](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
        return EnumPortsW(nullptr, 2, buffer, size, needed, returned);
      },
      sizeQueryFailed);
}
