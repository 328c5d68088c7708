#include "tests/mail/server/ReceivedMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mailtest {

const std::vector<std::string>& ClientHeaderFields() {
  static const std::vector<std::string> names = {
      "From",       "To",           "Subject",      "Date",
      "Message-ID", "MIME-Version", "Content-Type", "Content-Transfer-Encoding"};
  return names;
}

void ExpectMessage(const nlohmann::json& message, const ExpectedMessage& expected) {
  EXPECT_FALSE(message.contains("parse_error")) << message["parse_error"];
  EXPECT_EQ(message["mail_from"], expected.sender);
  EXPECT_THAT(message["rcpt_tos"], testing::ElementsAreArray(expected.to));
  EXPECT_THAT(message["header_names"], testing::ElementsAreArray(ClientHeaderFields()));
  EXPECT_EQ(message["from_display"], expected.displayName);
  EXPECT_EQ(message["from_address"], expected.sender);
  EXPECT_THAT(message["to"], testing::ElementsAreArray(expected.to));
  EXPECT_EQ(message["subject"], expected.subject);
  EXPECT_EQ(message["mime_version"], "1.0");
  EXPECT_EQ(message["content_type"], "text/html");
  EXPECT_EQ(message["charset"], "utf-8");
  EXPECT_EQ(message["body"], expected.body);
  EXPECT_EQ(message["seven_bit"], true);
  EXPECT_THAT(message["defects"], testing::IsEmpty());
  const std::string domain = expected.sender.substr(expected.sender.find('@'));
  EXPECT_THAT(message["message_id"].get<std::string>(), testing::EndsWith(domain + ">"));
  EXPECT_FALSE(message["date"].get<std::string>().empty());
}

}  // namespace mailtest
