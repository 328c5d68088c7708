#pragma once

// What the COM stand-in has been asked, its faults, the calling thread's
// apartment, and the registration of in-process classes.

#include <cstddef>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "win32/Com.h"

namespace win32 {

enum class ComCall { CoInitialize, CoInitializeEx, CoUninitialize, CoCreateInstance };

struct ComCallRecord {
  ComCall call;
  std::thread::id thread;
  // The answer; for CoUninitialize S_OK when it closed an opening and S_FALSE
  // when the thread had none.
  HRESULT result;
  CLSID clsid;    // CoCreateInstance only, else all zero
  IID iid;        // CoCreateInstance only, else all zero
  DWORD context;  // CoCreateInstance: the class context; CoInitialize(Ex): the flags
};

enum class ComApartment { None, SingleThreaded, Multithreaded };

struct ThreadCom {
  ComApartment apartment;
  std::size_t openings;         // successful openings not yet closed
  std::size_t loadedLibraries;  // component libraries held until the apartment closes
  bool operator==(const ThreadCom&) const = default;
};

// All members are safe to call from several threads.
class ComState {
 public:
  // Writes the class's InprocServer32 key into the registry stand-in.
  void RegisterInprocServer(const CLSID& clsid, std::u16string_view libraryPath);

  // The next call of that kind (CoInitialize, CoInitializeEx or
  // CoCreateInstance), on whichever thread, fails with the error and does
  // nothing else.
  void FailNextCall(ComCall call, HRESULT error);

  std::size_t CallCount(ComCall call) const;
  std::vector<ComCallRecord> Calls() const;
  // The CoCreateInstance records for one class, in order.
  std::vector<ComCallRecord> Creations(const CLSID& clsid) const;

  // The COM state of the calling thread.
  ThreadCom CallingThread() const;

  // Forgets faults, counts and records, and closes the calling thread's
  // apartment however often it was opened, freeing its libraries. Other
  // threads' apartments stay as they are.
  void Reset();
};

ComState& Com();

// The registry form of an id: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::u16string GuidText(const GUID& guid);

}  // namespace win32
