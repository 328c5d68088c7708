#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "smtpclient/PortRule.h"

namespace smtpclient {

struct Login {
  std::string_view username;
  std::string_view password;
};

struct OutgoingMail {
  std::string_view sender;                  // a mail address
  std::span<const std::string> recipients;  // mail addresses, at least one
  std::string_view message;                 // the rendered message
};

// What one connection to the server does.
struct SessionPlan {
  std::string_view host;
  Endpoint endpoint;  // with the port rule applied; startTls makes STARTTLS required
  std::chrono::seconds connectTimeout;  // for opening the connection (OpeningTimeout)
  const Login* login = nullptr;         // authenticate, and fail unless the server accepts it
  const OutgoingMail* mail = nullptr;   // send it; without one, the session ends after the login
};

// Opens a new connection, reads the greeting, says EHLO, upgrades with
// STARTTLS when asked (never going on in the clear without it), logs in when
// asked, sends the mail if there is one, and closes with QUIT. True only when
// every step succeeded: TLS with a verified certificate for the host, a 220
// greeting, a login that the server answered with 235, every recipient and
// the message accepted. The server's certificate is checked against the
// system's trust store, or against the bundle that SSL_CERT_FILE names.
// Opening the connection (TCP, and the handshake for implicit TLS) is bounded
// by the connect time-out; after it each reply, the greeting and the STARTTLS
// handshake among them, is awaited for ReplyTimeout() at most. Nothing is
// written anywhere.
bool RunSession(const SessionPlan& plan);

}  // namespace smtpclient
