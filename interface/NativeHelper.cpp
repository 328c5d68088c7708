#include "interface/NativeHelper.h"

#include "interface/MarshalString.h"
#include "localization/StatusMessageLocalizer.h"
#include "spooler/SpoolerHelper.h"

namespace NativeWrapper {

NativeHelper::NativeHelper() {}

void NativeHelper::Destructor() {
  StatusMessageLocalizer::Destroy();
}

System::String NativeHelper::GetIpAddressForPortName(System::String portName) {
  const std::u16string wsPortName = marshalString(portName);
  SpoolerHelper spooler;
  return marshalString(spooler.GetIpAddressForPortName(wsPortName));
}

void NativeHelper::Dispose() {
  Dispose(true);
  System::GC::SuppressFinalize(this);
}

void NativeHelper::Dispose(bool disposing) {
  if (disposing) {
    Destructor();
  } else {
    Object::Finalize();
  }
}

}  // namespace NativeWrapper
