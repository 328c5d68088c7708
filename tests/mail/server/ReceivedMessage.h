#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace mailtest {

// What a notification that the server received must show.
struct ExpectedMessage {
  std::string sender;           // MAIL FROM and the From address
  std::vector<std::string> to;  // RCPT TO and the To header, in order
  std::string displayName;
  std::string subject;
  std::string body;  // as decoded, with CRLF line ends
};

// Checks a "message" event of TestSmtpServer: the envelope, every header
// field in the client's order, the MIME declaration, the decoded text, and
// that the message is 7-bit and that the parser found no defect.
void ExpectMessage(const nlohmann::json& message, const ExpectedMessage& expected);

// The header field names of every message that the client writes.
const std::vector<std::string>& ClientHeaderFields();

}  // namespace mailtest
