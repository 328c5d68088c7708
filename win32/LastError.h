#pragma once

#include "win32/WinTypes.h"

// The calling thread's last-error value. Each thread has its own; a new
// thread starts with 0.
DWORD GetLastError();
void SetLastError(DWORD errorCode);
