#pragma once

#include <string_view>

namespace smtpclient {

// A mailbox as it may stand in MAIL FROM, RCPT TO and an address header:
// local@domain with a dot-atom local part and a domain of host-name labels or
// an address literal such as [192.0.2.1]. Anything else, among it every text
// with a control character, a blank, a quote or angle brackets, is refused, so
// that an address can never add a header or a command.
bool IsMailAddress(std::string_view address);

// A server host as the client connects to it: a host name, an IPv4 address, or
// an IPv6 address with or without brackets. Nothing that could change the
// meaning of the server address (user information, a path, a port) passes.
bool IsServerHost(std::string_view host);

}  // namespace smtpclient
