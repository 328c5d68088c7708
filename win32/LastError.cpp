/*
 * Keeps one error code per thread, so no locking is needed.
 */
#include "win32/LastError.h"

namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError() {
  return lastError;
}

void SetLastError(DWORD errorCode) {
  lastError = errorCode;
}
