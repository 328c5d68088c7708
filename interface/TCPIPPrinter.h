#pragma once

#include "System/Collections/Generic/List.h"
#include "System/Handle.h"
#include "System/Object.h"
#include "System/String.h"

namespace NativeWrapper {

// One listed printer, as the application receives it. A record that the
// application makes itself starts with both fields null.
class TCPIPPrinter : public System::Object, public System::IDisposable {
 public:
  System::String m_wsPortName;
  System::String m_wsIpAddress;

  TCPIPPrinter() = default;

  // Releases nothing: the destructor is empty and the fields stay as they are.
  void Dispose() final;

 protected:
  virtual void Dispose(bool disposing);

 private:
  void Destructor();  // ~TCPIPPrinter
};

// List<TCPIPPrinter^>^, the application's list of printers.
using TCPIPPrinterList =
    System::Handle<System::Collections::Generic::List<System::Handle<TCPIPPrinter>>>;

}  // namespace NativeWrapper
