#include "smtpclient/ConnectionCheck.h"

#include <poll.h>

#include <cerrno>
#include <optional>

#include "smtpclient/CurlConnection.h"
#include "smtpclient/ReplyLines.h"
#include "smtpclient/ReplyTimeout.h"

namespace smtpclient {
namespace {

using Clock = std::chrono::steady_clock;

// The connection that libcurl opened and handed over, spoken on byte by byte.
// No wait goes past the deadline that it is given.
class OpenConnection {
 public:
  OpenConnection(CURL* curl, curl_socket_t socket) : curl_(curl), socket_(socket) {}

  // The code of the server's next reply; none when the reply is malformed, or
  // the connection ends, fails or passes the deadline before it is complete.
  std::optional<int> ReadReply(Clock::time_point deadline) {
    ReplyLines reply;
    char buffer[1024];
    for (;;) {
      std::size_t received = 0;
      const CURLcode result = curl_easy_recv(curl_, buffer, sizeof buffer, &received);
      // libcurl and OpenSSL may hold bytes already read from the socket, so
      // the socket is waited on only when they have none.
      if (result == CURLE_AGAIN) {
        if (!Wait(POLLIN, deadline)) {
          return std::nullopt;
        }
        continue;
      }
      if (result != CURLE_OK || received == 0) {
        return std::nullopt;
      }
      switch (reply.Take({buffer, received})) {
        case ReplyLines::Progress::Complete:
          return reply.Code();
        case ReplyLines::Progress::Malformed:
          return std::nullopt;
        case ReplyLines::Progress::Incomplete:
          // A server that keeps talking is bounded as well.
          if (Clock::now() >= deadline) {
            return std::nullopt;
          }
          break;
      }
    }
  }

  bool Send(std::string_view text, Clock::time_point deadline) {
    while (!text.empty()) {
      std::size_t sent = 0;
      const CURLcode result = curl_easy_send(curl_, text.data(), text.size(), &sent);
      if (result == CURLE_AGAIN) {
        if (!Wait(POLLOUT, deadline)) {
          return false;
        }
        continue;
      }
      if (result != CURLE_OK) {
        return false;
      }
      text.remove_prefix(sent);
    }
    return true;
  }

 private:
  // Until the socket is ready for the events or has failed; false when the
  // deadline came first.
  bool Wait(short events, Clock::time_point deadline) const {
    for (;;) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        return false;
      }
      pollfd watched{socket_, events, 0};
      const int ready = poll(&watched, 1, static_cast<int>(left));
      if (ready > 0) {
        return true;
      }
      if (ready == 0 || errno != EINTR) {
        return false;
      }
    }
  }

  CURL* curl_;
  curl_socket_t socket_;
};

}  // namespace

bool CheckConnection(std::string_view host, const Endpoint& endpoint,
                     std::chrono::seconds connectTimeout) {
  if (!IsConnectable(host, endpoint.port)) {
    return false;
  }
  const CurlEasy handle = NewCurlEasy();
  if (!handle) {
    return false;
  }
  CURL* const curl = handle.get();
  CurlOptions set(curl);
  CurlList routes;
  // For these two schemes libcurl only connects, with TLS for the second, and
  // says nothing of its own; the SMTP schemes would say EHLO.
  SetConnectionOptions(set, routes, endpoint.implicitTls ? "https" : "http", host, endpoint.port);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  // A connection made only to connect is never reused; libcurl keeps it open
  // for the handle until the handle goes. Its connect phase is the opening
  // alone, so libcurl's connect time-out is the right bound.
  set(CURLOPT_CONNECT_ONLY, 1L);
  set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(OpeningTimeout(connectTimeout).count()));
  // No web protocol named in the TLS handshake.
  set(CURLOPT_SSL_ENABLE_ALPN, 0L);
  if (!set.AllTaken() || curl_easy_perform(curl) != CURLE_OK) {
    return false;
  }
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
      socket == CURL_SOCKET_BAD) {
    return false;
  }

  OpenConnection connection(curl, socket);
  const std::optional<int> greeting = connection.ReadReply(Clock::now() + ReplyTimeout());
  if (!greeting) {
    return false;
  }
  // Also after a refusal, which leaves the server waiting for the QUIT. Its
  // reply is awaited, so that the server has taken the QUIT before the
  // connection closes; what it says changes nothing.
  if (connection.Send("QUIT\r\n", Clock::now() + ReplyTimeout())) {
    static_cast<void>(connection.ReadReply(Clock::now() + ReplyTimeout()));
  }
  return *greeting == 220;
}

}  // namespace smtpclient
