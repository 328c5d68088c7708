#pragma once

#include <chrono>

namespace smtpclient {

// How long the client waits for any one reply of the server once it is
// connected (the greeting included) before it gives the operation up.
inline constexpr std::chrono::seconds kDefaultReplyTimeout{60};

std::chrono::seconds ReplyTimeout();

// Changes the bound for the whole process, for the tests that want a server
// that never answers to fail quickly. A bound below one second is one second.
void SetReplyTimeout(std::chrono::seconds timeout);

}  // namespace smtpclient
