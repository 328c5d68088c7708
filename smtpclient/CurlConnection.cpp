#include "smtpclient/CurlConnection.h"

#include <cstdlib>
#include <string>

#include "smtpclient/AddressSyntax.h"

namespace smtpclient {
namespace {

bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

std::string ServerUrl(std::string_view scheme, std::string_view host, int port) {
  std::string url = std::string(scheme) + "://";
  if (host.find(':') != std::string_view::npos && host.front() != '[') {
    url += "[" + std::string(host) + "]";
  } else {
    url += host;
  }
  return url + ":" + std::to_string(port);
}

}  // namespace

CurlEasy NewCurlEasy() {
  return CurlReady() ? CurlEasy(curl_easy_init()) : nullptr;
}

bool IsConnectable(std::string_view host, int port) {
  return IsServerHost(host) && port >= 1 && port <= 65535;
}

void SetConnectionOptions(CurlOptions& set, std::string_view scheme, std::string_view host,
                          int port, std::chrono::seconds connectTimeout) {
  // libcurl keeps its own copy of every text option.
  set(CURLOPT_URL, ServerUrl(scheme, host, port).c_str());
  set(CURLOPT_NOSIGNAL, 1L);
  // Every connection goes straight to the server: a proxy named in the
  // environment would see the login and decide where the mail goes.
  set(CURLOPT_PROXY, "");
  if (connectTimeout.count() > 0) {
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout.count()));
  }
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle != nullptr && *bundle != '\0') {
    set(CURLOPT_CAINFO, bundle);
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }
}

}  // namespace smtpclient
