#pragma once

// COM's apartments and in-process activation (the state behind them is in
// win32/ComState.h).
//
// Each thread has its own apartment, opened by its first successful
// CoInitialize(Ex) and closed by the CoUninitialize that balances the last
// successful one. There is no implicit multithreaded apartment: a thread that
// has not opened COM itself cannot create objects.
//
// A class is found under HKEY_CLASSES_ROOT\CLSID\{class id}\InprocServer32,
// whose default value (REG_SZ or REG_EXPAND_SZ, taken as it stands) names the
// shared object to load with LoadLibraryW. A library that handed out a class
// object stays loaded until the calling thread's apartment closes, and is
// then freed; objects must therefore be released before that. A thread that
// ends with its apartment open keeps its libraries loaded.

#include "win32/ComBase.h"
#include "win32/WinTypes.h"

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;    // accepted, changes nothing here
inline constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;  // accepted, changes nothing here

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_SERVER =
    CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// Opens COM on the calling thread: S_OK for the first opening, S_FALSE for a
// further one of the same kind, RPC_E_CHANGED_MODE (and nothing opened) when
// the thread is in the other kind of apartment. E_INVALIDARG for a reserved
// argument that is not null or for unknown flags. Every success must be
// balanced by one CoUninitialize.
HRESULT CoInitializeEx(void* pvReserved, DWORD dwCoInit);

// CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED).
HRESULT CoInitialize(void* pvReserved);

// Closes one opening of the calling thread; the last one closes the
// apartment and frees its libraries. Without an opening it does nothing.
void CoUninitialize();

// Creates an object of a registered in-process class and asks it for the
// interface. *ppv is null after every failure: E_POINTER for a null ppv,
// CO_E_NOTINITIALIZED without COM on the thread, REGDB_E_CLASSNOTREG for a
// class that is not registered as an in-process server or a context without
// CLSCTX_INPROC_SERVER, the loader's error as an HRESULT when the library
// does not load, CO_E_ERRORINDLL when it has no DllGetClassObject, or what
// DllGetClassObject or the class object's CreateInstance answered.
HRESULT CoCreateInstance(const CLSID& rclsid, IUnknown* pUnkOuter, DWORD dwClsContext,
                         const IID& riid, void** ppv);
