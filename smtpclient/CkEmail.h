#pragma once

#include "smtpclient/MessageText.h"

class CkMailMan;

// One e-mail message: a sender, To recipients, a subject and an HTML body.
// Texts are NUL-terminated; they are read as UTF-8 in UTF-8 mode and as
// ISO-8859-1 otherwise. The message always goes out as UTF-8.
class CkEmail {
 public:
  CkEmail() = default;
  CkEmail(const CkEmail&) = delete;
  CkEmail& operator=(const CkEmail&) = delete;

  void put_Utf8(bool utf8) { utf8_ = utf8; }
  // The charset of the message's text. The client writes UTF-8 only, and the
  // message always declares it, so the name given changes nothing.
  void put_Charset(const char* charset);
  // The sender's display name in the From header.
  void put_FromName(const char* name);
  void put_Subject(const char* subject);
  // Adds a To recipient after those added before; refused (false, nothing
  // added) when the address is not a mail address.
  bool AddTo(const char* friendlyName, const char* emailAddress);
  // The sender: the address of the From header and of MAIL FROM. An address
  // that is not a mail address is refused and the sender stays as it was.
  void put_From(const char* address);
  void SetHtmlBody(const char* html);

 private:
  friend class CkMailMan;

  std::string Text(const char* text) const;

  bool utf8_ = false;
  smtpclient::MessageContent content_;
};
