#include "smtpclient/CkMailMan.h"

#include <vector>

#include "smtpclient/ConnectionCheck.h"
#include "smtpclient/MessageText.h"
#include "smtpclient/SmtpSession.h"
#include "smtpclient/Utf8Text.h"

void CkMailMan::put_SmtpHost(const char* host) {
  host_ = smtpclient::ClientText(host, utf8_);
}

void CkMailMan::put_SmtpUsername(const char* username) {
  username_ = smtpclient::ClientText(username, utf8_);
}

void CkMailMan::put_SmtpPassword(const char* password) {
  password_ = smtpclient::ClientText(password, utf8_);
}

smtpclient::Endpoint CkMailMan::ApplyPortRule() {
  endpoint_ = smtpclient::ApplyPortRule(host_, endpoint_);
  return endpoint_;
}

bool CkMailMan::VerifySmtpConnection() {
  return smtpclient::CheckConnection(host_, ApplyPortRule(),
                                     std::chrono::seconds(connectTimeoutSeconds_));
}

bool CkMailMan::VerifySmtpLogin() {
  const smtpclient::Endpoint endpoint = ApplyPortRule();
  if (username_.empty() || password_.empty()) {
    return false;
  }
  const smtpclient::Login login{username_, password_};
  return smtpclient::RunSession(
      {host_, endpoint, std::chrono::seconds(connectTimeoutSeconds_), &login, nullptr});
}

bool CkMailMan::SendEmail(const CkEmail& email) {
  const smtpclient::Endpoint endpoint = ApplyPortRule();
  const smtpclient::MessageContent& content = email.content_;
  if (content.to.empty() || content.fromAddress.empty()) {
    return false;
  }
  std::vector<std::string> recipients;
  for (const smtpclient::Mailbox& mailbox : content.to) {
    recipients.push_back(mailbox.address);
  }
  const std::string message =
      smtpclient::RenderMessage(content, smtpclient::NewMessageStamp(content.fromAddress));
  const smtpclient::OutgoingMail mail{content.fromAddress, recipients, message};
  const smtpclient::Login login{username_, password_};
  const bool logIn = !username_.empty() && !password_.empty();
  return smtpclient::RunSession({host_, endpoint, std::chrono::seconds(connectTimeoutSeconds_),
                                 logIn ? &login : nullptr, &mail});
}
