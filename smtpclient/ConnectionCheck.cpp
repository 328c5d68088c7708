#include "smtpclient/ConnectionCheck.h"

#include <optional>

#include "smtpclient/CurlConnection.h"
#include "smtpclient/OpenConnection.h"
#include "smtpclient/ReplyTimeout.h"

namespace smtpclient {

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
  std::optional<OpenConnection> connection = OpenConnection::Of(curl);
  if (!connection) {
    return false;
  }
  const std::optional<int> greeting =
      connection->ReadReply(OpenConnection::Clock::now() + ReplyTimeout());
  if (!greeting) {
    return false;
  }
  // Also after a refusal, which leaves the server waiting for the QUIT.
  connection->Quit();
  return *greeting == 220;
}

}  // namespace smtpclient
