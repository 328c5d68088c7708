#include "smtpclient/ReplyTimeout.h"

#include <algorithm>
#include <atomic>

namespace smtpclient {
namespace {

std::atomic<std::chrono::seconds::rep> replyTimeoutSeconds{kDefaultReplyTimeout.count()};

}  // namespace

std::chrono::seconds ReplyTimeout() {
  return std::chrono::seconds(replyTimeoutSeconds.load());
}

void SetReplyTimeout(std::chrono::seconds timeout) {
  replyTimeoutSeconds.store(std::max<std::chrono::seconds::rep>(timeout.count(), 1));
}

}  // namespace smtpclient
