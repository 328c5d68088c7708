#include <string>

#include "interface/MarshalString.h"
#include "interface/NativeHelper.h"
#include "mail/EmailConfig.h"
#include "smtpclient/CkEmail.h"
#include "smtpclient/CkMailMan.h"
#include "smtpclient/CkString.h"

namespace NativeWrapper {

// Every object of the call is a local, so each is released on every way out,
// also when a null field throws part-way.
bool NativeHelper::SendEmail(System::Handle<EmailConfig> emailConfig) {
  CkMailMan mailman;
  CkEmail email;
  CkString text;       // filled anew for each setting in turn
  CkString emptyName;  // the display name of every recipient
  CkString body;
  CkString charset;

  const std::u16string wsSmtpServer = marshalString(emailConfig->m_strSmtpServer);

  mailman.put_Utf8(true);
  email.put_Utf8(true);
  charset.setStringU(u"utf-8");
  email.put_Charset(charset.getUtf8());

  text.setStringU(wsSmtpServer.c_str());
  mailman.put_SmtpHost(text.getUtf8());

  const std::u16string wsSecureEmail = marshalString(emailConfig->m_strSecureEmail);
  if (wsSecureEmail == u"SSL") {
    mailman.put_SmtpSsl(true);
    mailman.put_StartTLS(false);
  } else if (wsSecureEmail == u"TLS") {
    mailman.put_StartTLS(true);
  }

  mailman.put_SmtpPort(emailConfig->m_nPort);
  mailman.put_ConnectTimeout(30);

  if (!mailman.VerifySmtpConnection()) {
    return false;
  }

  if (emailConfig->m_bSmtpAuth) {
    const std::u16string wsUserName = marshalString(emailConfig->m_strSmtpUserName);
    text.setStringU(wsUserName.c_str());
    mailman.put_SmtpUsername(text.getUtf8());
    const std::u16string wsPassword = marshalString(emailConfig->m_strSmtpPassword);
    text.setStringU(wsPassword.c_str());
    mailman.put_SmtpPassword(text.getUtf8());
    if (!mailman.VerifySmtpLogin()) {
      return false;
    }
  }

  text.setStringU(u"Velloway");
  email.put_FromName(text.getUtf8());

  const std::u16string wsSubject = marshalString(emailConfig->m_strSubject);
  text.setStringU(wsSubject.c_str());
  email.put_Subject(text.getUtf8());

  // A refused recipient is left out; the sending goes on with the others.
  const std::u16string wsEmail1 = marshalString(emailConfig->m_strEmail1);
  if (!wsEmail1.empty()) {
    text.setStringU(wsEmail1.c_str());
    email.AddTo(emptyName.getUtf8(), text.getUtf8());
  }
  const std::u16string wsEmail2 = marshalString(emailConfig->m_strEmail2);
  if (!wsEmail2.empty()) {
    text.setStringU(wsEmail2.c_str());
    email.AddTo(emptyName.getUtf8(), text.getUtf8());
  }

  // The second recipient is the sender when both are set. Without either
  // there is no sender, and the sending fails for want of recipients.
  if (!wsEmail2.empty()) {
    text.setStringU(wsEmail2.c_str());
    email.put_From(text.getUtf8());
  } else if (!wsEmail1.empty()) {
    text.setStringU(wsEmail1.c_str());
    email.put_From(text.getUtf8());
  }

  const std::u16string wsBody = marshalString(emailConfig->m_strBody);
  body.appendU(wsBody.c_str());
  email.SetHtmlBody(body.getUtf8());

  return mailman.SendEmail(email);
}

}  // namespace NativeWrapper
