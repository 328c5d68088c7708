#pragma once

#include "win32/Com.h"

namespace NativeWrapper {

// Opens COM on the calling thread for one probe (a single-threaded apartment
// unless the thread already has one) and closes it again at the end of the
// scope, but only when the opening succeeded: a thread that was already in
// the multithreaded apartment keeps it as its owner left it.
class ComInitialization {
 public:
  ComInitialization() : status_(CoInitialize(nullptr)) {}
  ComInitialization(const ComInitialization&) = delete;
  ComInitialization& operator=(const ComInitialization&) = delete;
  ~ComInitialization() {
    if (SUCCEEDED(status_)) {
      CoUninitialize();
    }
  }

 private:
  HRESULT status_;
};

}  // namespace NativeWrapper
