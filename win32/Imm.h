#pragma once

// The Input Method Manager's calls on a window's input context, over the
// windows that the stand-in holds (see win32/ImmState.h).

#include "win32/WinTypes.h"

struct HWND__;
using HWND = HWND__*;
struct HIMC__;
using HIMC = HIMC__*;

inline constexpr DWORD IME_CMODE_ALPHANUMERIC = 0x0000;
inline constexpr DWORD IME_CMODE_NATIVE = 0x0001;

// The window's input context, or null: for a window without one (the last
// error left as it was) and for a handle that is no window
// (ERROR_INVALID_WINDOW_HANDLE). Each context got must be given back with
// ImmReleaseContext.
HIMC ImmGetContext(HWND hWnd);

// Writes the context's conversion and sentence modes where the pointers are
// not null, and returns nonzero; FALSE, writing nothing, for a handle that is
// no context or when the window's status query fails.
BOOL ImmGetConversionStatus(HIMC hIMC, LPDWORD lpfdwConversion, LPDWORD lpfdwSentence);

// Gives back a context that ImmGetContext handed out for the window; FALSE
// when the window has no such context outstanding.
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC);
