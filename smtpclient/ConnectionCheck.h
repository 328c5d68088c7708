#pragma once

#include <chrono>
#include <string_view>

#include "smtpclient/PortRule.h"

namespace smtpclient {

// Opens a new connection to the server within the connect time-out, with
// implicit TLS when the endpoint has it (the certificate and host name
// verified as on every connection of the client), reads the greeting within
// ReplyTimeout(), says QUIT and closes. Nothing else is sent: no EHLO, no
// STARTTLS, no login. True only when the greeting's last line has the code
// 220.
bool CheckConnection(std::string_view host, const Endpoint& endpoint,
                     std::chrono::seconds connectTimeout);

}  // namespace smtpclient
