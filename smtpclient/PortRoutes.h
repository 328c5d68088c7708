#pragma once

#include <map>

namespace smtpclient {

// For the tests: every connection that the client opens to a routed port goes
// to that other port on 127.0.0.1 instead, while everything else (the server
// address, TLS and its certificate checks) stays as it was. The port rule's
// ports lie below 1024, where the tests' servers cannot listen. Changes the
// routes for the whole process; there are none at first.
void SetPortRoutes(std::map<int, int> loopbackPortByPort);

// The routes as they stand.
std::map<int, int> PortRoutes();

}  // namespace smtpclient
