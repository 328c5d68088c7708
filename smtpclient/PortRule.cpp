#include "smtpclient/PortRule.h"

#include <algorithm>

#include "smtpclient/AsciiText.h"

namespace smtpclient {
namespace {

bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view part) {
  const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                 [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
  return found != text.end() || part.empty();
}

}  // namespace

bool IsStartTlsProvider(std::string_view host) {
  return std::any_of(kStartTlsProviders.begin(), kStartTlsProviders.end(),
                     [&](std::string_view name) { return ContainsIgnoringAsciiCase(host, name); });
}

Endpoint ApplyPortRule(std::string_view host, Endpoint endpoint) {
  if (endpoint.port == 110 || endpoint.port == 143) {
    endpoint.port = 25;
  }
  if (endpoint.port == 465) {
    endpoint.implicitTls = true;
    endpoint.startTls = false;
  } else if (endpoint.port == 25) {
    endpoint.implicitTls = false;
  } else if (endpoint.port == 587 && IsStartTlsProvider(host)) {
    endpoint.startTls = true;
    endpoint.implicitTls = false;
  }
  return endpoint;
}

}  // namespace smtpclient
