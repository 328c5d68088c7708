#pragma once

// Dynamic loading on the real dynamic linker (dlopen, dlsym, dlclose).

#include "win32/WinTypes.h"

struct HINSTANCE__;
using HMODULE = HINSTANCE__*;
using FARPROC = std::intptr_t (*)();

// Loads a shared object and returns its handle, or null with the last error
// set. A name with a folder is loaded as it stands. A plain file name is
// searched as for an application: the folder of the running executable
// first, then the system's library folders; the current directory never.
// Each successful load takes one reference, which FreeLibrary gives back.
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);

// The address of an export by its plain name, or null with ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

// Gives back one reference; the object is unloaded when none is left.
BOOL FreeLibrary(HMODULE hLibModule);
