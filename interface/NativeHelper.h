#pragma once

#include "System/Collections/Generic/List.h"
#include "System/Handle.h"
#include "System/IntPtr.h"
#include "System/Object.h"
#include "System/String.h"
#include "interface/TCPIPPrinter.h"

namespace NativeWrapper {

class EmailConfig;

// The application's way into the library. An instance holds nothing: every
// method works on process-wide state or on its arguments alone, and stays
// callable after Dispose().
class NativeHelper : public System::Object, public System::IDisposable {
 public:
  NativeHelper();

  bool IsOcrInstalled();
  bool IsIdrsInstalled();
  bool IsKelInstalled();
  bool CheckIMEForAlphaNumeric(System::IntPtr handle);
  bool IsDocSupported();
  bool IsKEL2Installed();
  bool GetTCPIPPrinterList(TCPIPPrinterList printerList);
  System::String GetIpAddressForPortName(System::String portName);
  bool InitStatusMessageLocalizer(System::String strlocfolder, System::String langcode);
  bool GetString(System::String engstring, System::String& locstring);
  bool UpdateTRS(System::String langcode);
  bool SendEmail(System::Handle<EmailConfig> emailConfig);

  // Runs the class's destructor and suppresses finalisation; may be called
  // any number of times.
  void Dispose() final;

 protected:
  virtual void Dispose(bool disposing);

 private:
  // The class's managed destructor (~NativeHelper), run only by Dispose(true):
  // there is no finaliser, so an instance that is never disposed never runs it.
  void Destructor();
};

}  // namespace NativeWrapper
