#pragma once

#include <array>
#include <string_view>

namespace smtpclient {

// Where a server operation connects and how it encrypts.
struct Endpoint {
  int port = 0;
  bool implicitTls = false;  // TLS from the start of the connection
  bool startTls = false;     // upgrade with STARTTLS after the greeting

  friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

// The large public mail providers whose submission port 587 always speaks
// STARTTLS; a host name that contains one of them, in any ASCII letter case,
// is one of theirs.
inline constexpr std::array<std::string_view, 4> kStartTlsProviders = {"gmail.com", "office365.com",
                                                                       "outlook.com", "yahoo.com"};

bool IsStartTlsProvider(std::string_view host);

// The port and encryption that a server operation really uses, from the ones
// set: the POP3 and IMAP ports are taken for SMTP's 25, 465 is implicit TLS,
// 25 is never implicit TLS, and 587 of a listed provider is STARTTLS. Applying
// it to its own result changes nothing.
Endpoint ApplyPortRule(std::string_view host, Endpoint endpoint);

}  // namespace smtpclient
