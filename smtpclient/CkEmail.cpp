#include "smtpclient/CkEmail.h"

#include "smtpclient/AddressSyntax.h"
#include "smtpclient/Utf8Text.h"

std::string CkEmail::Text(const char* text) const {
  return smtpclient::ClientText(text, utf8_);
}

void CkEmail::put_Charset(const char*) {}

void CkEmail::put_FromName(const char* name) {
  content_.fromName = Text(name);
}

void CkEmail::put_Subject(const char* subject) {
  content_.subject = Text(subject);
}

bool CkEmail::AddTo(const char* friendlyName, const char* emailAddress) {
  std::string address = Text(emailAddress);
  if (!smtpclient::IsMailAddress(address)) {
    return false;
  }
  content_.to.push_back({Text(friendlyName), std::move(address)});
  return true;
}

void CkEmail::put_From(const char* address) {
  std::string text = Text(address);
  if (smtpclient::IsMailAddress(text)) {
    content_.fromAddress = std::move(text);
  }
}

void CkEmail::SetHtmlBody(const char* html) {
  content_.htmlBody = Text(html);
}
