#pragma once

#include <chrono>
#include <map>
#include <string>

#include "smtpclient/PortRoutes.h"
#include "smtpclient/ReplyTimeout.h"
#include "tests/mail/server/TestSmtpServer.h"

// Process-wide settings of the SMTP client that a test changes for a while.
namespace mailtest {

// Shortens the client's reply bound for the life of the object.
class ShortReplyBound {
 public:
  explicit ShortReplyBound(std::chrono::seconds bound) { smtpclient::SetReplyTimeout(bound); }
  ~ShortReplyBound() { smtpclient::SetReplyTimeout(smtpclient::kDefaultReplyTimeout); }
  ShortReplyBound(const ShortReplyBound&) = delete;
  ShortReplyBound& operator=(const ShortReplyBound&) = delete;
};

// Routes the client's connections to fixed ports (25, 465, ...) to listeners
// of the server for the life of the object; an empty listener name stands for
// a port that nothing listens on.
class ScopedPortRoutes {
 public:
  ScopedPortRoutes(const TestSmtpServer& server, const std::map<int, std::string>& listeners) {
    std::map<int, int> routes;
    for (const auto& [port, listener] : listeners) {
      routes[port] = listener.empty() ? UnusedPort() : server.Port(listener);
    }
    smtpclient::SetPortRoutes(std::move(routes));
  }
  ~ScopedPortRoutes() { smtpclient::SetPortRoutes({}); }
  ScopedPortRoutes(const ScopedPortRoutes&) = delete;
  ScopedPortRoutes& operator=(const ScopedPortRoutes&) = delete;
};

}  // namespace mailtest
