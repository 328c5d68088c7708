#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/mail/server/BackgroundProcess.h"

namespace mailtest {

// A real SMTP server on 127.0.0.1 (tests/mail/server/smtp_test_server.py) with
// one port for each kind of server:
//   plain, plain-auth, plain-refuse: no TLS; AUTH not offered, accepted, refused
//   plain-auth-no-noop: as plain-auth, but NOOP is answered with 502
//   starttls, starttls-noauth: STARTTLS offered (AUTH only after it)
//   tls, tls-noauth, tls-refuse: implicit TLS
//   starttls-other, tls-other: a certificate for another host name
//   silent: never greets; greeting-only: greets with 220, then never answers
//   refusing-greeting: greets with 554; multiline-greeting: greets with 220 on
//   three lines, written in pieces; multiline-refusing: 220- and then 554;
//   these three answer QUIT with 221 and everything else with 503;
//   starttls-stalls: agrees to STARTTLS, then never takes part in the handshake
//   closes-at-auth: offers AUTH and closes the connection when it comes
//   plain-late-greeting, tls-late-greeting: as plain-auth and tls, greeting two
//   seconds after the connection (kLateGreeting)
//   stalls-at-mail, stalls-at-rcpt, stalls-at-data, stalls-after-message: as
//   plain, but they never answer MAIL, RCPT, DATA or the end of the message
//   stalls-at-quit: as plain-auth, but it never answers QUIT
// "Accepted" means the login kUser / kPassword. Recipients whose local part
// starts with "refused" are refused at RCPT. The certificates come from a
// throwaway CA made for this server; SSL_CERT_FILE names it while the server
// lives.
class TestSmtpServer {
 public:
  static constexpr std::string_view kUser = "velloway-notifier";
  static constexpr std::string_view kPassword = "Pw-7f3c!x9#Q";
  static constexpr std::chrono::seconds kLateGreeting{2};
  // A host name on the certificates of the listeners that have one for
  // 127.0.0.1, and which the client counts among its large mail providers. It
  // resolves nowhere: a port route (smtpclient::SetPortRoutes) reaches it.
  static constexpr std::string_view kProviderHost = "smtp.gmail.com.test";

  TestSmtpServer();
  ~TestSmtpServer();
  TestSmtpServer(const TestSmtpServer&) = delete;
  TestSmtpServer& operator=(const TestSmtpServer&) = delete;

  int Port(std::string_view listener) const;
  const std::string& CaFile() const { return caFile_; }

  // Every event so far: {"listener", "session", "event", ...}; "event" is
  // "connect", "tls", "command" (with "verb"), "auth" (with "mechanism",
  // "login", "accepted") or "message" (envelope, raw text and what Python's
  // e-mail parser reads in it).
  std::vector<nlohmann::json> Events() const;
  std::vector<nlohmann::json> Messages() const;
  // The number of connections that the listener took.
  int Connections(std::string_view listener) const;
  // The commands of each session of the listener, in order, one string per
  // session such as "EHLO AUTH QUIT"; "[TLS]" marks where a STARTTLS upgrade
  // took effect, and a session without commands is left out.
  std::vector<std::string> Sessions(std::string_view listener) const;

 private:
  std::filesystem::path directory_;
  std::filesystem::path events_;
  std::string caFile_;
  std::map<std::string, int, std::less<>> ports_;
  std::unique_ptr<BackgroundProcess> process_;
};

// A port on 127.0.0.1 that nothing listens on: one that was free a moment ago.
int UnusedPort();

}  // namespace mailtest
