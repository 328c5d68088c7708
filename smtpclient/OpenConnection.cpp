#include "smtpclient/OpenConnection.h"

#include <poll.h>

#include <cerrno>

#include "smtpclient/ReplyLines.h"
#include "smtpclient/ReplyTimeout.h"

namespace smtpclient {

std::optional<OpenConnection> OpenConnection::Of(CURL* curl) {
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
      socket == CURL_SOCKET_BAD) {
    return std::nullopt;
  }
  return OpenConnection(curl, socket);
}

std::optional<int> OpenConnection::ReadReply(Clock::time_point deadline) {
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

bool OpenConnection::Send(std::string_view text, Clock::time_point deadline) {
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

void OpenConnection::Quit() {
  if (Send("QUIT\r\n", Clock::now() + ReplyTimeout())) {
    static_cast<void>(ReadReply(Clock::now() + ReplyTimeout()));
  }
}

bool OpenConnection::Wait(short events, Clock::time_point deadline) const {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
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

}  // namespace smtpclient
