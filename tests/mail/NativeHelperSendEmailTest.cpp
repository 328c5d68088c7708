#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "System/Exception.h"
#include "interface/NativeHelper.h"
#include "mail/EmailConfig.h"
#include "tests/mail/server/ReceivedMessage.h"
#include "tests/mail/server/ScopedClientSettings.h"
#include "tests/mail/server/TestSmtpServer.h"
#include "tests/support/WideText.h"

namespace NativeWrapper {
namespace {

using mailtest::TestSmtpServer;
using testing::ElementsAre;
using testing::IsEmpty;

const std::u16string kUser = u"velloway-notifier";
const std::u16string kPassword = u"Pw-7f3c!x9#Q";

class SendEmail : public testing::Test {
 protected:
  // A record for the listener, without SMTP authentication.
  System::Handle<EmailConfig> Config(const std::string& listener, std::u16string mode) {
    const auto config = System::gcnew<EmailConfig>();
    config->m_strSmtpServer = u"127.0.0.1";
    config->m_nPort = server_.Port(listener);
    config->m_strSecureEmail = std::move(mode);
    config->m_strSubject = u"Printer offline";
    config->m_strEmail1 = u"alice@example.com";
    config->m_strEmail2 = u"bob@example.org";
    config->m_strBody = u"<p>Office 3 is offline.</p>";
    return config;
  }

  static void WithLogin(EmailConfig& config) {
    config.m_bSmtpAuth = true;
    config.m_strSmtpUserName = kUser;
    config.m_strSmtpPassword = kPassword;
  }

  TestSmtpServer server_;
  NativeHelper helper_;
};

TEST(EmailConfig, StartsWithNullStringsPortZeroAndNoAuthentication) {
  const auto config = System::gcnew<EmailConfig>();
  for (const System::String* field :
       {&config->m_strSmtpServer, &config->m_strSecureEmail, &config->m_strSmtpUserName,
        &config->m_strSmtpPassword, &config->m_strSubject, &config->m_strEmail1,
        &config->m_strEmail2, &config->m_strBody}) {
    EXPECT_TRUE(*field == nullptr);
  }
  EXPECT_EQ(config->m_nPort, 0);
  EXPECT_FALSE(config->m_bSmtpAuth);
}

TEST_F(SendEmail, OverStartTlsWithLoginChecksBothAndSendsOnAThirdConnection) {
  const auto config = Config("starttls", u"TLS");
  WithLogin(*config);
  ASSERT_TRUE(helper_.SendEmail(config));

  EXPECT_THAT(server_.Sessions("starttls"),
              ElementsAre("QUIT", "EHLO STARTTLS [TLS] EHLO AUTH QUIT",
                          "EHLO STARTTLS [TLS] EHLO AUTH MAIL RCPT RCPT DATA QUIT"));
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["tls"], true);
  EXPECT_EQ(messages[0]["authenticated"], true);
  // With both recipients set, the second is the sender.
  mailtest::ExpectMessage(messages[0], {"bob@example.org",
                                        {"alice@example.com", "bob@example.org"},
                                        "Velloway",
                                        "Printer offline",
                                        "<p>Office 3 is offline.</p>"});
}

TEST_F(SendEmail, AnAcceptedLoginIsEnoughWhateverTheServerAnswersAfterIt) {
  const auto config = Config("plain-auth-no-noop", u"");
  WithLogin(*config);
  ASSERT_TRUE(helper_.SendEmail(config));
  EXPECT_THAT(server_.Sessions("plain-auth-no-noop"),
              ElementsAre("QUIT", "EHLO AUTH QUIT", "EHLO AUTH MAIL RCPT RCPT DATA QUIT"));
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["authenticated"], true);
}

TEST_F(SendEmail, ModeSslIsImplicitTlsOnEveryConnection) {
  ASSERT_TRUE(helper_.SendEmail(Config("tls", u"SSL")));
  EXPECT_THAT(server_.Sessions("tls"), ElementsAre("QUIT", "EHLO MAIL RCPT RCPT DATA QUIT"));
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["tls"], true);
  EXPECT_EQ(messages[0]["authenticated"], false);
}

class ModeThatIsNeither : public SendEmail, public testing::WithParamInterface<std::u16string> {};

// Only the exact texts "SSL" and "TLS" set an encryption; on a port outside
// the port rule's own, anything else means none.
TEST_P(ModeThatIsNeither, SendsWithoutEncryption) {
  ASSERT_TRUE(helper_.SendEmail(Config("plain", GetParam())));
  EXPECT_THAT(server_.Sessions("plain"), ElementsAre("QUIT", "EHLO MAIL RCPT RCPT DATA QUIT"));
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["tls"], false);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeThatIsNeither,
                         testing::Values(u"ssl", u"Ssl", u" SSL", u"SSL ", u"tls", u"TLS\n", u"",
                                         u"STARTTLS", u"none", std::u16string(u"SSL\0", 4)));

struct PortRuleCase {
  const char* name;
  std::u16string mode;
  int port;
  std::map<int, std::string> routes;  // where the ports lead
  std::string listener;               // where the connections must go
  bool tls;                           // whether the message went encrypted
};

void PrintTo(const PortRuleCase& c, std::ostream* out) {
  *out << c.name;
}

class PortRule : public SendEmail, public testing::WithParamInterface<PortRuleCase> {};

// The port rule on the fixed ports decides what the mode text leaves open, on
// both connections.
TEST_P(PortRule, DecidesWhereAndHowEveryConnectionGoes) {
  const mailtest::ScopedPortRoutes routed(server_, GetParam().routes);
  // A client that got it wrong may wait for a greeting that never comes.
  const mailtest::ShortReplyBound bound(std::chrono::seconds(2));
  const auto config = Config(GetParam().listener, GetParam().mode);
  config->m_nPort = GetParam().port;
  ASSERT_TRUE(helper_.SendEmail(config));
  EXPECT_THAT(server_.Sessions(GetParam().listener),
              ElementsAre("QUIT", "EHLO MAIL RCPT RCPT DATA QUIT"));
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["tls"], GetParam().tls);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PortRule,
    testing::Values(
        PortRuleCase{"ssl_in_small_letters_on_465_is_implicit_tls",
                     u"ssl",
                     465,
                     {{465, "tls"}},
                     "tls",
                     true},
        PortRuleCase{"tls_on_465_is_implicit_tls", u"TLS", 465, {{465, "tls"}}, "tls", true},
        PortRuleCase{"ssl_on_25_is_plain", u"SSL", 25, {{25, "plain"}}, "plain", false},
        PortRuleCase{"port_110_is_25", u"", 110, {{25, "plain"}, {110, ""}}, "plain", false},
        PortRuleCase{"port_143_is_25", u"", 143, {{25, "plain"}, {143, ""}}, "plain", false},
        PortRuleCase{"no_mode_on_587_outside_the_providers_is_plain",
                     u"",
                     587,
                     {{587, "plain"}},
                     "plain",
                     false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SendEmail, ModeTlsSendsNothingToAServerWithoutStartTls) {
  EXPECT_FALSE(helper_.SendEmail(Config("plain", u"TLS")));
  // The connection check does not upgrade; the sending must, and cannot.
  EXPECT_THAT(server_.Sessions("plain"), ElementsAre("QUIT", "EHLO"));
  EXPECT_THAT(server_.Messages(), IsEmpty());
}

TEST_F(SendEmail, WithoutAuthenticationTheLoginFieldsAreNotRead) {
  const auto config = Config("plain-auth", u"");
  config->m_strSmtpUserName = nullptr;
  config->m_strSmtpPassword = nullptr;
  ASSERT_TRUE(helper_.SendEmail(config));
  EXPECT_THAT(server_.Sessions("plain-auth"), ElementsAre("QUIT", "EHLO MAIL RCPT RCPT DATA QUIT"));
}

TEST_F(SendEmail, AnEmptyPasswordFailsTheLoginCheckWithoutALoginAttempt) {
  const auto config = Config("plain-auth", u"");
  WithLogin(*config);
  config->m_strSmtpPassword = u"";
  EXPECT_FALSE(helper_.SendEmail(config));
  EXPECT_THAT(server_.Sessions("plain-auth"), ElementsAre("QUIT"));
}

TEST_F(SendEmail, ARefusedLoginSendsNothing) {
  const auto config = Config("plain-auth", u"");
  WithLogin(*config);
  config->m_strSmtpPassword = u"wrong";
  EXPECT_FALSE(helper_.SendEmail(config));
  EXPECT_THAT(server_.Sessions("plain-auth"), ElementsAre("QUIT", "EHLO AUTH"));
  EXPECT_THAT(server_.Messages(), IsEmpty());
}

TEST_F(SendEmail, ANullRecordThrowsBeforeAnyContact) {
  EXPECT_THROW(helper_.SendEmail(nullptr), System::NullReferenceException);
}

struct NullFieldCase {
  const char* field;
  System::String EmailConfig::*member;
  bool smtpAuth;
  std::vector<std::string> sessions;  // what the server saw before the exception
};

void PrintTo(const NullFieldCase& c, std::ostream* out) {
  *out << c.field;
}

class NullField : public SendEmail, public testing::WithParamInterface<NullFieldCase> {};

TEST_P(NullField, ThrowsWhenTheFieldIsReadAndSendsNothing) {
  const auto config = Config("plain-auth", u"");
  if (GetParam().smtpAuth) {
    WithLogin(*config);
  }
  (*config).*GetParam().member = nullptr;
  EXPECT_THROW(helper_.SendEmail(config), System::NullReferenceException);
  EXPECT_THAT(server_.Sessions("plain-auth"), testing::ElementsAreArray(GetParam().sessions));
  EXPECT_THAT(server_.Messages(), IsEmpty());
}

const std::vector<std::string> kNoContact;
const std::vector<std::string> kAfterConnectionCheck = {"QUIT"};
const std::vector<std::string> kAfterBothChecks = {"QUIT", "EHLO AUTH QUIT"};

INSTANTIATE_TEST_SUITE_P(
    Fields, NullField,
    testing::Values(
        NullFieldCase{"server", &EmailConfig::m_strSmtpServer, true, kNoContact},
        NullFieldCase{"mode", &EmailConfig::m_strSecureEmail, true, kNoContact},
        NullFieldCase{"user", &EmailConfig::m_strSmtpUserName, true, kAfterConnectionCheck},
        NullFieldCase{"password", &EmailConfig::m_strSmtpPassword, true, kAfterConnectionCheck},
        NullFieldCase{"subject", &EmailConfig::m_strSubject, true, kAfterBothChecks},
        NullFieldCase{"subject_no_auth", &EmailConfig::m_strSubject, false, kAfterConnectionCheck},
        NullFieldCase{"email1", &EmailConfig::m_strEmail1, false, kAfterConnectionCheck},
        NullFieldCase{"email2", &EmailConfig::m_strEmail2, false, kAfterConnectionCheck},
        NullFieldCase{"body", &EmailConfig::m_strBody, true, kAfterBothChecks}),
    [](const auto& test) { return std::string(test.param.field); });

TEST_F(SendEmail, ANullBodyIsNeverReadWhenTheServerCannotBeReached) {
  const auto config = Config("plain", u"");
  config->m_nPort = mailtest::UnusedPort();
  config->m_strBody = nullptr;
  EXPECT_FALSE(helper_.SendEmail(config));
}

TEST_F(SendEmail, WithoutRecipientsTheSendingFailsAfterTheChecks) {
  const auto config = Config("plain-auth", u"");
  WithLogin(*config);
  config->m_strEmail1 = u"";
  config->m_strEmail2 = u"";
  EXPECT_FALSE(helper_.SendEmail(config));
  EXPECT_THAT(server_.Sessions("plain-auth"), ElementsAre("QUIT", "EHLO AUTH QUIT"));
  EXPECT_THAT(server_.Messages(), IsEmpty());
}

struct RecipientsCase {
  std::u16string email1;
  std::u16string email2;
  std::string sender;
  std::vector<std::string> to;
};

void PrintTo(const RecipientsCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.email1) << ", " << testing::PrintToString(c.email2);
}

class Recipients : public SendEmail, public testing::WithParamInterface<RecipientsCase> {};

TEST_P(Recipients, AreTheNonEmptyFieldsInOrderAndTheLastOneSends) {
  const auto config = Config("plain", u"");
  config->m_strEmail1 = GetParam().email1;
  config->m_strEmail2 = GetParam().email2;
  ASSERT_TRUE(helper_.SendEmail(config));
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["mail_from"], GetParam().sender);
  EXPECT_EQ(messages[0]["from_address"], GetParam().sender);
  EXPECT_THAT(messages[0]["rcpt_tos"], testing::ElementsAreArray(GetParam().to));
  EXPECT_THAT(messages[0]["to"], testing::ElementsAreArray(GetParam().to));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Recipients,
    testing::Values(
        RecipientsCase{u"alice@example.com", u"", "alice@example.com", {"alice@example.com"}},
        RecipientsCase{u"", u"bob@example.org", "bob@example.org", {"bob@example.org"}},
        RecipientsCase{u"alice@example.com",
                       u"bob@example.org",
                       "bob@example.org",
                       {"alice@example.com", "bob@example.org"}},
        // An address that the e-mail object refuses is left out.
        RecipientsCase{
            u"not an address", u"bob@example.org", "bob@example.org", {"bob@example.org"}},
        RecipientsCase{u"carol@example.com\r\nRCPT TO:<eve@example.com>",
                       u"bob@example.org",
                       "bob@example.org",
                       {"bob@example.org"}},
        // The text ends at its first NUL.
        RecipientsCase{std::u16string(u"alice@example.com\0.evil", 23),
                       u"",
                       "alice@example.com",
                       {"alice@example.com"}}));

TEST_F(SendEmail, ARecipientRefusedByTheServerStopsTheWholeMessage) {
  const auto config = Config("plain", u"");
  config->m_strEmail1 = u"refused@example.com";
  EXPECT_FALSE(helper_.SendEmail(config));
  EXPECT_THAT(server_.Sessions("plain"), ElementsAre("QUIT", "EHLO MAIL RCPT QUIT"));
  EXPECT_THAT(server_.Messages(), IsEmpty());
}

TEST_F(SendEmail, NonAsciiSubjectAndBodyArriveAsUtf8) {
  const auto config = Config("plain", u"");
  config->m_strSubject =
      u"Gr\u00FC\u00DFe \u2013 Drucker \u00ABEmpfang\u00BB \u6253\u5370\u673A "
      u"\U0001F5A8 meldet einen Papierstau";
  config->m_strBody = u"<p>\u00C4nderung: \u20AC 5 \U0001F5A8</p>";
  ASSERT_TRUE(helper_.SendEmail(config));
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["seven_bit"], true);
  EXPECT_EQ(messages[0]["charset"], "utf-8");
  EXPECT_EQ(messages[0]["subject"],
            "Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x80\x93 Drucker \xC2\xAB"
            "Empfang\xC2\xBB "
            "\xE6\x89\x93\xE5\x8D\xB0\xE6\x9C\xBA \xF0\x9F\x96\xA8 meldet einen Papierstau");
  EXPECT_EQ(messages[0]["body"], "<p>\xC3\x84nderung: \xE2\x82\xAC 5 \xF0\x9F\x96\xA8</p>");
}

TEST_F(SendEmail, ASubjectCannotAddAHeader) {
  const auto config = Config("plain", u"");
  config->m_strSubject = u"Status\r\nBcc: eve@example.com";
  ASSERT_TRUE(helper_.SendEmail(config));
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_THAT(messages[0]["header_names"],
              testing::ElementsAreArray(mailtest::ClientHeaderFields()));
  EXPECT_EQ(messages[0]["subject"], "Status\r\nBcc: eve@example.com");
}

TEST_F(SendEmail, AServerThatNeverGreetsGivesFalseWithinTheReplyBound) {
  const mailtest::ShortReplyBound bound(std::chrono::seconds(1));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(helper_.SendEmail(Config("silent", u"")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(server_.Connections("silent"), 1);
}

TEST_F(SendEmail, ACertificateForAnotherHostGivesFalse) {
  EXPECT_FALSE(helper_.SendEmail(Config("tls-other", u"SSL")));
  EXPECT_THAT(server_.Sessions("tls-other"), IsEmpty());
  EXPECT_THAT(server_.Messages(), IsEmpty());
}

TEST_F(SendEmail, TwoCallsWithTheSameRecordCheckAndSendAgain) {
  const auto config = Config("plain", u"");
  ASSERT_TRUE(helper_.SendEmail(config));
  ASSERT_TRUE(helper_.SendEmail(config));
  EXPECT_THAT(server_.Sessions("plain"), ElementsAre("QUIT", "EHLO MAIL RCPT RCPT DATA QUIT",
                                                     "QUIT", "EHLO MAIL RCPT RCPT DATA QUIT"));
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0]["message_id"], messages[1]["message_id"]);
}

TEST_F(SendEmail, CallsOnSeveralThreadsAtOnceEachSendTheirOwn) {
  constexpr int kThreads = 6;
  bool sent[kThreads] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    const auto config = Config(i % 2 == 0 ? "tls" : "starttls", i % 2 == 0 ? u"SSL" : u"TLS");
    config->m_strSubject = u"Printer " + std::u16string(1, static_cast<char16_t>(u'A' + i));
    threads.emplace_back([config, &sent, i] { sent[i] = NativeHelper().SendEmail(config); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  std::vector<std::string> subjects;
  for (const nlohmann::json& message : server_.Messages()) {
    subjects.push_back(message["subject"]);
  }
  EXPECT_THAT(sent, testing::Each(true));
  EXPECT_THAT(subjects, testing::UnorderedElementsAre("Printer A", "Printer B", "Printer C",
                                                      "Printer D", "Printer E", "Printer F"));
}

}  // namespace
}  // namespace NativeWrapper
