#pragma once

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace smtpclient {

struct CurlEasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;

struct CurlListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListFree>;

// The texts as a libcurl list; null when there are none or the list cannot be
// made.
CurlList NewCurlList(std::span<const std::string> texts);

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
    Note(curl_easy_setopt(curl_, option, value) == CURLE_OK);
  }

  // For what goes wrong before the option is set: a list that was not made.
  void Note(bool taken) { allTaken_ = allTaken_ && taken; }

  bool AllTaken() const { return allTaken_; }

 private:
  CURL* curl_;
  bool allTaken_ = true;
};

// Whether the client connects to the host and port at all: a host that could
// change the meaning of the server address, or a port outside 1 to 65535, is
// never tried.
bool IsConnectable(std::string_view host, int port);

// The time allowed for opening a connection (the TCP connection, and the
// handshake for implicit TLS): the one given, or libcurl's own default of 300
// seconds when it is not positive.
std::chrono::seconds OpeningTimeout(std::chrono::seconds connectTimeout);

// What every connection of the client has in common: the server under the
// scheme, and TLS that verifies the server's certificate and host name against
// the system's trust store, or only against the bundle that SSL_CERT_FILE
// names; the port routes of the tests (kept in `routes`, which must live as
// long as the handle works). Each operation bounds the opening of its
// connection itself.
void SetConnectionOptions(CurlOptions& set, CurlList& routes, std::string_view scheme,
                          std::string_view host, int port);

}  // namespace smtpclient
