#pragma once

#include <curl/curl.h>

#include <chrono>
#include <optional>
#include <string_view>

namespace smtpclient {

// The connection that libcurl opened for a connect-only transfer and left
// open for the handle, spoken on byte by byte. No wait goes past the deadline
// that it is given.
class OpenConnection {
 public:
  using Clock = std::chrono::steady_clock;

  // The connection of a handle whose connect-only transfer succeeded; none
  // when libcurl holds none for it.
  static std::optional<OpenConnection> Of(CURL* curl);

  // The code of the server's next reply; none when the reply is malformed, or
  // the connection ends, fails or passes the deadline before it is complete.
  std::optional<int> ReadReply(Clock::time_point deadline);

  bool Send(std::string_view text, Clock::time_point deadline);

  // Says QUIT and awaits the reply, each for ReplyTimeout() at most, so that
  // the server has taken the QUIT before the connection closes; what it
  // answers changes nothing.
  void Quit();

 private:
  OpenConnection(CURL* curl, curl_socket_t socket) : curl_(curl), socket_(socket) {}

  // Until the socket is ready for the events or has failed; false when the
  // deadline came first.
  bool Wait(short events, Clock::time_point deadline) const;

  CURL* curl_;
  curl_socket_t socket_;
};

}  // namespace smtpclient
