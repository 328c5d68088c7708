#pragma once

#include <nlohmann/json.hpp>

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
//   starttls, starttls-noauth: STARTTLS offered (AUTH only after it)
//   tls, tls-noauth, tls-refuse: implicit TLS
//   starttls-other, tls-other: a certificate for another host name
//   silent: never greets; greeting-only: greets with 220, then never answers
//   refusing-greeting: greets with 554; multiline-greeting: greets with 220 on
//   three lines, written in pieces; multiline-refusing: 220- and then 554;
//   these three answer QUIT with 221 and everything else with 503
// "Accepted" means the login kUser / kPassword. Recipients whose local part
// starts with "refused" are refused at RCPT. The certificates come from a
// throwaway CA made for this server; SSL_CERT_FILE names it while the server
// lives.
class TestSmtpServer {
 public:
  static constexpr std::string_view kUser = "velloway-notifier";
  static constexpr std::string_view kPassword = "Pw-7f3c!x9#Q";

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
  // session such as "EHLO NOOP QUIT"; "[TLS]" marks where a STARTTLS upgrade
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
