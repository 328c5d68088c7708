#pragma once

// Dynamic loading on the real dynamic linker (dlopen, dlsym, dlclose).

#include "win32/WinTypes.h"

struct HINSTANCE__;
using HMODULE = HINSTANCE__*;
using FARPROC = std::intptr_t (*)();

// Loads a shared object and returns its handle, or null with the last error
// set. An absolute path is loaded as it stands. Any other name, a plain file
// name or a relative path, is searched for in the folders and order that
// win32/LibrarySearch.h gives, never in the current directory. Only a
// regular file is loaded, after following symbolic links. Loading a file
// that is already loaded returns the same handle. Each successful load takes
// one reference, which FreeLibrary gives back.
// Errors: ERROR_INVALID_PARAMETER for a null or empty name, ERROR_INVALID_NAME
// for a name that is not valid UTF-16 (a lone surrogate), ERROR_MOD_NOT_FOUND
// when no regular file is found or the file found cannot be loaded.
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);

// The address of one of the module's own exports, by its plain name; an
// export of a library that the module depends on is not one of them. Null
// with ERROR_INVALID_HANDLE for a handle that LoadLibraryW did not give out or
// that has no reference left, ERROR_INVALID_PARAMETER for a null name,
// ERROR_PROC_NOT_FOUND when the module has no such export.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

// Gives back one reference; the object is unloaded when none is left.
// FALSE with ERROR_INVALID_HANDLE for a handle without a reference.
BOOL FreeLibrary(HMODULE hLibModule);
