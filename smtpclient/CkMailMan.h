#pragma once

#include <string>

#include "smtpclient/CkEmail.h"
#include "smtpclient/PortRule.h"

// The SMTP side of the mail manager: the server settings and the three server
// operations, each on a connection of its own that it closes again. Texts are
// NUL-terminated; they are read as UTF-8 in UTF-8 mode and as ISO-8859-1
// otherwise. Before each operation the port rule (smtpclient::ApplyPortRule)
// adjusts the port and the encryption settings, and the operation uses them.
class CkMailMan {
 public:
  CkMailMan() = default;
  CkMailMan(const CkMailMan&) = delete;
  CkMailMan& operator=(const CkMailMan&) = delete;

  void put_Utf8(bool utf8) { utf8_ = utf8; }
  void put_SmtpHost(const char* host);
  // TLS from the start of the connection.
  void put_SmtpSsl(bool on) { endpoint_.implicitTls = on; }
  // STARTTLS after the greeting, required: a server without it fails the operation.
  void put_StartTLS(bool on) { endpoint_.startTls = on; }
  void put_SmtpPort(int port) { endpoint_.port = port; }
  // In seconds, for opening a connection: TCP, and the handshake for implicit
  // TLS. The replies after it have a bound of their own. 0 or less:
  // libcurl's default of 300 seconds.
  void put_ConnectTimeout(int seconds) { connectTimeoutSeconds_ = seconds; }
  void put_SmtpUsername(const char* username);
  void put_SmtpPassword(const char* password);

  // A new connection opens within the connect time-out (with implicit TLS
  // when that is on), the server greets with 220 within the reply bound, and
  // the client says QUIT: nothing else, no STARTTLS, no login.
  bool VerifySmtpConnection();
  // False at once for an empty login name or password. Otherwise a connection,
  // encrypted as set, on which the server accepts the login with 235; a server
  // that offers no AUTH or refuses it gives false. Only QUIT follows the AUTH.
  bool VerifySmtpLogin();
  // Sends the message on a connection of its own, encrypted as set, after
  // logging in when a login name and a password are both set. True only when
  // the server accepted the message for every recipient; when it refuses any
  // of them the message is not sent at all. False without contacting the
  // server when the message has no recipient or no sender.
  bool SendEmail(const CkEmail& email);

 private:
  smtpclient::Endpoint ApplyPortRule();

  bool utf8_ = false;
  std::string host_;
  smtpclient::Endpoint endpoint_{25, false, false};
  int connectTimeoutSeconds_ = 30;
  std::string username_;
  std::string password_;
};
