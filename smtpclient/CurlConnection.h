#pragma once

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string_view>

namespace smtpclient {

struct CurlEasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;

// A new libcurl handle; null when libcurl cannot start or make one.
CurlEasy NewCurlEasy();

// Sets options on a handle and remembers whether every one took: a client
// that silently lost one (the login check, certificate verification) would be
// unsafe rather than merely failing.
class CurlOptions {
 public:
  explicit CurlOptions(CURL* curl) : curl_(curl) {}

  template <typename Value>
  void operator()(CURLoption option, Value value) {
    allTaken_ = allTaken_ && curl_easy_setopt(curl_, option, value) == CURLE_OK;
  }

  bool AllTaken() const { return allTaken_; }

 private:
  CURL* curl_;
  bool allTaken_ = true;
};

// Whether the client connects to the host and port at all: a host that could
// change the meaning of the server address, or a port outside 1 to 65535, is
// never tried.
bool IsConnectable(std::string_view host, int port);

// What every connection of the client has in common: the server under the
// scheme, the connect time-out (libcurl's own when it is not positive; the TLS
// handshake counts) and TLS that verifies the server's certificate and host
// name against the system's trust store, or only against the bundle that
// SSL_CERT_FILE names.
void SetConnectionOptions(CurlOptions& set, std::string_view scheme, std::string_view host,
                          int port, std::chrono::seconds connectTimeout);

}  // namespace smtpclient
