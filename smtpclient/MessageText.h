#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace smtpclient {

struct Mailbox {
  std::string displayName;  // UTF-8; empty for none
  std::string address;      // a checked mail address
};

// What an e-mail object holds, all of it UTF-8.
struct MessageContent {
  std::string fromName;
  std::string fromAddress;  // empty until a sender address is set
  std::string subject;
  std::vector<Mailbox> to;
  std::string htmlBody;
};

// What makes each message unique: the Date and Message-ID field bodies.
struct MessageStamp {
  std::string date;
  std::string messageId;
};

// The date of RFC 5322 for a moment, in local time with its offset, with
// English day and month names whatever the locale.
std::string MessageDate(std::time_t moment);

// A stamp for a message sent now: a random Message-ID in the sender's domain.
MessageStamp NewMessageStamp(std::string_view senderAddress);

// The whole message, headers and body, with CRLF line ends and in 7-bit ASCII:
// non-ASCII header text in encoded words, the HTML body in base64, so that no
// line begins with a dot and nothing depends on 8-bit transport.
std::string RenderMessage(const MessageContent& content, const MessageStamp& stamp);

}  // namespace smtpclient
