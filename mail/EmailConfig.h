#pragma once

#include <cstdint>

#include "System/Object.h"
#include "System/String.h"

namespace NativeWrapper {

// The e-mail settings that the application fills in for NativeHelper::SendEmail.
// A new record has null strings, port 0 and no SMTP authentication.
class EmailConfig : public System::Object {
 public:
  EmailConfig() = default;

  System::String m_strSmtpServer;
  std::int32_t m_nPort = 0;
  // "SSL": TLS from the start; "TLS": STARTTLS; anything else: neither.
  System::String m_strSecureEmail;
  System::String m_strSmtpUserName;
  System::String m_strSmtpPassword;
  System::String m_strSubject;
  System::String m_strEmail1;
  System::String m_strEmail2;
  System::String m_strBody;  // HTML
  bool m_bSmtpAuth = false;
};

}  // namespace NativeWrapper
