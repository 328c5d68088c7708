#include "smtpclient/MessageText.h"

#include <array>
#include <cstdio>
#include <random>

#include "smtpclient/Base64.h"
#include "smtpclient/HeaderText.h"

namespace smtpclient {
namespace {

// RFC 2045 allows 76 characters of base64 on a line.
constexpr std::size_t kBase64Line = 76;

HeaderTokens MailboxTokens(const Mailbox& mailbox) {
  if (mailbox.displayName.empty()) {
    return {mailbox.address};
  }
  HeaderTokens tokens = Phrase(mailbox.displayName);
  tokens.push_back("<" + mailbox.address + ">");
  return tokens;
}

HeaderTokens MailboxListTokens(const std::vector<Mailbox>& mailboxes) {
  HeaderTokens tokens;
  for (std::size_t i = 0; i < mailboxes.size(); ++i) {
    HeaderTokens mailbox = MailboxTokens(mailboxes[i]);
    if (i + 1 < mailboxes.size()) {
      mailbox.back() += ',';
    }
    tokens.insert(tokens.end(), mailbox.begin(), mailbox.end());
  }
  return tokens;
}

// Text in its canonical form: every line break CRLF.
std::string WithCrlfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Base64Lines(std::string_view bytes) {
  const std::string encoded = Base64(bytes);
  std::string lines;
  lines.reserve(encoded.size() + 2 * (encoded.size() / kBase64Line + 1));
  for (std::size_t start = 0; start < encoded.size(); start += kBase64Line) {
    lines.append(encoded, start, kBase64Line);
    lines += "\r\n";
  }
  return lines;
}

}  // namespace

std::string MessageDate(std::time_t moment) {
  static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&moment, &local);
  const long offsetMinutes = local.tm_gmtoff / 60;
  const long absoluteMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                kDays[static_cast<std::size_t>(local.tm_wday)], local.tm_mday,
                kMonths[static_cast<std::size_t>(local.tm_mon)], local.tm_year + 1900,
                local.tm_hour, local.tm_min, local.tm_sec, offsetMinutes < 0 ? '-' : '+',
                absoluteMinutes / 60, absoluteMinutes % 60);
  return text;
}

MessageStamp NewMessageStamp(std::string_view senderAddress) {
  std::random_device random;
  std::string unique;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    unique += part;
  }
  const std::size_t at = senderAddress.rfind('@');
  const std::string_view domain =
      at == std::string_view::npos ? std::string_view("localhost") : senderAddress.substr(at + 1);
  return {MessageDate(std::time(nullptr)), "<" + unique + "@" + std::string(domain) + ">"};
}

std::string RenderMessage(const MessageContent& content, const MessageStamp& stamp) {
  std::string message;
  message += HeaderField("From", MailboxTokens({content.fromName, content.fromAddress}));
  message += HeaderField("To", MailboxListTokens(content.to));
  message += HeaderField("Subject", UnstructuredText(content.subject, "Subject"));
  message += HeaderField("Date", {stamp.date});
  message += HeaderField("Message-ID", {stamp.messageId});
  message += "MIME-Version: 1.0\r\n";
  message += "Content-Type: text/html; charset=utf-8\r\n";
  message += "Content-Transfer-Encoding: base64\r\n";
  message += "\r\n";
  message += Base64Lines(WithCrlfLineEnds(content.htmlBody));
  return message;
}

}  // namespace smtpclient
