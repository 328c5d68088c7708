#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "tests/mail/server/ScopedClientSettings.h"
#include "tests/smtpclient/MailManServer.h"

namespace {

using mailmantest::kPassword;
using mailmantest::kUser;
using mailmantest::MailManServer;
using mailtest::ShortReplyBound;
using mailtest::TestSmtpServer;
using testing::ElementsAreArray;

struct RoutedCase {
  const char* name;
  std::string host;
  int port;  // as set, with the two encryption settings
  bool ssl;
  bool startTls;
  // Where each port leads; an empty listener is a port that nothing listens on.
  std::map<int, std::string> routes;
  std::string listener;  // where the adjusted endpoint leads
  // What that listener saw of the connection check, the login check and the
  // sending, made in this order.
  std::vector<std::string> sessions;
};

void PrintTo(const RoutedCase& c, std::ostream* out) {
  *out << c.name;
}

class RoutedPort : public MailManServer, public testing::WithParamInterface<RoutedCase> {};

// Each of the three operations connects with the port and the encryption that
// the port rule made of the settings. Without the rule every case fails: the connection would go to
// the port as set, or with the encryption as set, which its listener does not
// speak.
TEST_P(RoutedPort, EveryOperationConnectsWithThePortRulesResult) {
  const mailtest::ScopedPortRoutes routed(server_, GetParam().routes);
  // A client that got it wrong may wait for a greeting that never comes.
  const ShortReplyBound bound(std::chrono::seconds(2));
  // A new mail manager for each, so that none leans on a rule applied by
  // another.
  for (const Operation& operation : Operations()) {
    CkMailMan mailman;
    mailman.put_Utf8(true);
    mailman.put_SmtpHost(GetParam().host.c_str());
    mailman.put_SmtpSsl(GetParam().ssl);
    mailman.put_StartTLS(GetParam().startTls);
    mailman.put_SmtpPort(GetParam().port);
    Login(mailman, kUser, kPassword);
    EXPECT_TRUE(operation.run(mailman)) << operation.name;
  }
  EXPECT_THAT(server_.Sessions(GetParam().listener), ElementsAreArray(GetParam().sessions));
}

const std::vector<std::string> kPlainSessions = {"QUIT", "EHLO AUTH QUIT",
                                                 "EHLO AUTH MAIL RCPT RCPT DATA QUIT"};
const std::vector<std::string> kStartTlsSessions = {
    "QUIT", "EHLO STARTTLS [TLS] EHLO AUTH QUIT",
    "EHLO STARTTLS [TLS] EHLO AUTH MAIL RCPT RCPT DATA QUIT"};

INSTANTIATE_TEST_SUITE_P(Rows, RoutedPort,
                         testing::Values(RoutedCase{"port_465_is_implicit_tls",
                                                    "127.0.0.1",
                                                    465,
                                                    false,
                                                    false,
                                                    {{465, "tls"}},
                                                    "tls",
                                                    kPlainSessions},
                                         RoutedCase{"port_465_takes_implicit_tls_over_starttls",
                                                    "127.0.0.1",
                                                    465,
                                                    false,
                                                    true,
                                                    {{465, "tls"}},
                                                    "tls",
                                                    kPlainSessions},
                                         RoutedCase{"port_25_drops_implicit_tls",
                                                    "127.0.0.1",
                                                    25,
                                                    true,
                                                    false,
                                                    {{25, "plain-auth"}},
                                                    "plain-auth",
                                                    kPlainSessions},
                                         RoutedCase{"port_110_goes_to_25_and_keeps_starttls",
                                                    "127.0.0.1",
                                                    110,
                                                    false,
                                                    true,
                                                    {{25, "starttls"}, {110, ""}},
                                                    "starttls",
                                                    kStartTlsSessions},
                                         RoutedCase{"port_143_goes_to_25_without_implicit_tls",
                                                    "127.0.0.1",
                                                    143,
                                                    true,
                                                    false,
                                                    {{25, "plain-auth"}, {143, ""}},
                                                    "plain-auth",
                                                    kPlainSessions},
                                         RoutedCase{"port_587_of_a_provider_is_starttls",
                                                    std::string(TestSmtpServer::kProviderHost),
                                                    587,
                                                    true,
                                                    false,
                                                    {{587, "starttls"}},
                                                    "starttls",
                                                    kStartTlsSessions}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
