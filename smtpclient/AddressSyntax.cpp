#include "smtpclient/AddressSyntax.h"

#include <arpa/inet.h>

#include <cstddef>
#include <string>

#include "smtpclient/AsciiText.h"

namespace smtpclient {
namespace {

// RFC 5321's limits on a path and its parts.
constexpr std::size_t kMaxAddress = 254;
constexpr std::size_t kMaxLocalPart = 64;
constexpr std::size_t kMaxDomain = 253;
constexpr std::size_t kMaxLabel = 63;

// Dot-separated runs of characters that pass the test, none of them empty.
template <class IsPartCharacter>
bool IsDotSeparated(std::string_view text, IsPartCharacter isPartCharacter) {
  if (text.empty() || text.front() == '.' || text.back() == '.' ||
      text.find("..") != std::string_view::npos) {
    return false;
  }
  for (const char c : text) {
    if (c != '.' && !isPartCharacter(c)) {
      return false;
    }
  }
  return true;
}

bool IsHostName(std::string_view name, bool allowUnderscore) {
  if (name.size() > kMaxDomain || !IsDotSeparated(name, [&](char c) {
        return IsAsciiAlnum(c) || c == '-' || (allowUnderscore && c == '_');
      })) {
    return false;
  }
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('.', start), name.size());
    const std::string_view label = name.substr(start, end - start);
    if (label.size() > kMaxLabel || label.front() == '-' || label.back() == '-') {
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool IsIpAddress(int family, std::string_view text) {
  unsigned char address[16];
  return inet_pton(family, std::string(text).c_str(), address) == 1;
}

// [192.0.2.1] or [IPv6:2001:db8::1].
bool IsAddressLiteral(std::string_view text) {
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
    return false;
  }
  std::string_view inner = text.substr(1, text.size() - 2);
  constexpr std::string_view kIpv6Tag = "IPv6:";
  if (inner.substr(0, kIpv6Tag.size()) == kIpv6Tag) {
    return IsIpAddress(AF_INET6, inner.substr(kIpv6Tag.size()));
  }
  return IsIpAddress(AF_INET, inner);
}

}  // namespace

bool IsMailAddress(std::string_view address) {
  const std::size_t at = address.rfind('@');
  if (address.size() > kMaxAddress || at == std::string_view::npos) {
    return false;
  }
  const std::string_view local = address.substr(0, at);
  const std::string_view domain = address.substr(at + 1);
  if (local.size() > kMaxLocalPart || !IsDotSeparated(local, IsAtomCharacter)) {
    return false;
  }
  return IsAddressLiteral(domain) || IsHostName(domain, false);
}

bool IsServerHost(std::string_view host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    return IsIpAddress(AF_INET6, host.substr(1, host.size() - 2));
  }
  return IsIpAddress(AF_INET6, host) || IsHostName(host, true);
}

}  // namespace smtpclient
