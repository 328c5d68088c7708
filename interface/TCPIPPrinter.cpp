#include "interface/TCPIPPrinter.h"

namespace NativeWrapper {

void TCPIPPrinter::Dispose() {
  Dispose(true);
  System::GC::SuppressFinalize(this);
}

void TCPIPPrinter::Dispose(bool disposing) {
  if (disposing) {
    Destructor();
  } else {
    Object::Finalize();
  }
}

void TCPIPPrinter::Destructor() {}

}  // namespace NativeWrapper
