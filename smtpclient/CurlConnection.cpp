#include "smtpclient/CurlConnection.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "smtpclient/AddressSyntax.h"
#include "smtpclient/PortRoutes.h"

namespace smtpclient {
namespace {

bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

std::string ServerUrl(std::string_view scheme, std::string_view host, int port) {
  // Appended piece by piece: GCC 12 at -O3 takes the chained operator+ for
  // overlapping copies (-Wrestrict) where there are none.
  std::string url(scheme);
  url += "://";
  const bool bareIpv6 = host.find(':') != std::string_view::npos && host.front() != '[';
  if (bareIpv6) {
    url += '[';
  }
  url += host;
  if (bareIpv6) {
    url += ']';
  }
  url += ':';
  url += std::to_string(port);
  return url;
}

}  // namespace

CurlEasy NewCurlEasy() {
  return CurlReady() ? CurlEasy(curl_easy_init()) : nullptr;
}

CurlList NewCurlList(std::span<const std::string> texts) {
  CurlList list;
  for (const std::string& text : texts) {
    curl_slist* const longer = curl_slist_append(list.get(), text.c_str());
    if (longer == nullptr) {
      return nullptr;
    }
    static_cast<void>(list.release());
    list.reset(longer);
  }
  return list;
}

bool IsConnectable(std::string_view host, int port) {
  return IsServerHost(host) && port >= 1 && port <= 65535;
}

std::chrono::seconds OpeningTimeout(std::chrono::seconds connectTimeout) {
  constexpr std::chrono::seconds kCurlDefault{300};
  return connectTimeout.count() > 0 ? connectTimeout : kCurlDefault;
}

void SetConnectionOptions(CurlOptions& set, CurlList& routes, std::string_view scheme,
                          std::string_view host, int port) {
  // libcurl keeps its own copy of every text option.
  set(CURLOPT_URL, ServerUrl(scheme, host, port).c_str());
  std::vector<std::string> connectTo;
  for (const auto& [routed, loopbackPort] : PortRoutes()) {
    // Any host name, this port: to 127.0.0.1 at the other.
    std::string route = ":";
    route += std::to_string(routed);
    route += ":127.0.0.1:";
    route += std::to_string(loopbackPort);
    connectTo.push_back(std::move(route));
  }
  if (!connectTo.empty()) {
    routes = NewCurlList(connectTo);
    set.Note(routes != nullptr);
    set(CURLOPT_CONNECT_TO, routes.get());
  }
  set(CURLOPT_NOSIGNAL, 1L);
  // Every connection goes straight to the server: a proxy named in the
  // environment would see the login and decide where the mail goes.
  set(CURLOPT_PROXY, "");
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (const char* bundle = std::getenv("SSL_CERT_FILE"); bundle != nullptr && *bundle != '\0') {
    set(CURLOPT_CAINFO, bundle);
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }
}

}  // namespace smtpclient
