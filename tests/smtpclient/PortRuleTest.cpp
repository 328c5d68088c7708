#include "smtpclient/PortRule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace smtpclient {

void PrintTo(const Endpoint& endpoint, std::ostream* out) {
  *out << "port " << endpoint.port << (endpoint.implicitTls ? ", implicit TLS" : "")
       << (endpoint.startTls ? ", STARTTLS" : "");
}

namespace {

// The settings that each encryption mode of the application makes before the
// port rule runs.
enum class Mode { Ssl, Tls, Other };

Endpoint Configured(Mode mode, int port) {
  switch (mode) {
    case Mode::Ssl:
      return {port, true, false};
    case Mode::Tls:
      return {port, false, true};
    case Mode::Other:
      break;
  }
  return {port, false, false};
}

enum class Encryption { None, Implicit, StartTls };

struct PortRuleCase {
  Mode mode;
  std::string host;
  int port;
  int connectsTo;
  Encryption encryption;
};

const char* Name(Mode mode) {
  return mode == Mode::Ssl ? "SSL" : mode == Mode::Tls ? "TLS" : "other";
}

void PrintTo(const PortRuleCase& c, std::ostream* out) {
  *out << Name(c.mode) << " " << c.host << ":" << c.port;
}

Endpoint Expected(const PortRuleCase& c) {
  return {c.connectsTo, c.encryption == Encryption::Implicit, c.encryption == Encryption::StartTls};
}

class PortRuleTable : public testing::TestWithParam<PortRuleCase> {};

TEST_P(PortRuleTable, GivesTheEncryptionOfTheTable) {
  const PortRuleCase& c = GetParam();
  const Endpoint once = ApplyPortRule(c.host, Configured(c.mode, c.port));
  EXPECT_EQ(once, Expected(c));
  // Each server operation runs the rule again on what the last one left.
  EXPECT_EQ(ApplyPortRule(c.host, once), once);
}

constexpr const char* kProvider = "smtp.gmail.com";
constexpr const char* kOtherHost = "mail.example.net";

// Every cell of the encryption table: the rows are the modes, the columns the
// ports 465; 25, 110 and 143; 587 with and without a listed provider; others.
INSTANTIATE_TEST_SUITE_P(
    EveryCell, PortRuleTable,
    testing::Values(PortRuleCase{Mode::Ssl, kOtherHost, 465, 465, Encryption::Implicit},
                    PortRuleCase{Mode::Ssl, kOtherHost, 25, 25, Encryption::None},
                    PortRuleCase{Mode::Ssl, kOtherHost, 110, 25, Encryption::None},
                    PortRuleCase{Mode::Ssl, kOtherHost, 143, 25, Encryption::None},
                    PortRuleCase{Mode::Ssl, kOtherHost, 587, 587, Encryption::Implicit},
                    PortRuleCase{Mode::Ssl, kProvider, 587, 587, Encryption::StartTls},
                    PortRuleCase{Mode::Ssl, kOtherHost, 2525, 2525, Encryption::Implicit},
                    PortRuleCase{Mode::Ssl, kProvider, 2525, 2525, Encryption::Implicit},
                    PortRuleCase{Mode::Tls, kOtherHost, 465, 465, Encryption::Implicit},
                    PortRuleCase{Mode::Tls, kOtherHost, 25, 25, Encryption::StartTls},
                    PortRuleCase{Mode::Tls, kOtherHost, 110, 25, Encryption::StartTls},
                    PortRuleCase{Mode::Tls, kOtherHost, 143, 25, Encryption::StartTls},
                    PortRuleCase{Mode::Tls, kOtherHost, 587, 587, Encryption::StartTls},
                    PortRuleCase{Mode::Tls, kProvider, 587, 587, Encryption::StartTls},
                    PortRuleCase{Mode::Tls, kOtherHost, 2525, 2525, Encryption::StartTls},
                    PortRuleCase{Mode::Other, kOtherHost, 465, 465, Encryption::Implicit},
                    PortRuleCase{Mode::Other, kOtherHost, 25, 25, Encryption::None},
                    PortRuleCase{Mode::Other, kOtherHost, 110, 25, Encryption::None},
                    PortRuleCase{Mode::Other, kOtherHost, 143, 25, Encryption::None},
                    PortRuleCase{Mode::Other, kOtherHost, 587, 587, Encryption::None},
                    PortRuleCase{Mode::Other, kProvider, 587, 587, Encryption::StartTls},
                    PortRuleCase{Mode::Other, kOtherHost, 2525, 2525, Encryption::None},
                    PortRuleCase{Mode::Other, kProvider, 2525, 2525, Encryption::None},
                    PortRuleCase{Mode::Other, kProvider, 25, 25, Encryption::None}));

struct ProviderCase {
  std::string host;
  bool listed;
};

void PrintTo(const ProviderCase& c, std::ostream* out) {
  *out << c.host << (c.listed ? " listed" : " not listed");
}

class ProviderList : public testing::TestWithParam<ProviderCase> {};

TEST_P(ProviderList, MatchesAPartOfTheHostInAnyAsciiCase) {
  EXPECT_EQ(IsStartTlsProvider(GetParam().host), GetParam().listed) << GetParam().host;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ProviderList,
    testing::Values(ProviderCase{"smtp.gmail.com", true}, ProviderCase{"SMTP.GMail.COM", true},
                    ProviderCase{"smtp.office365.com", true},
                    ProviderCase{"smtp-mail.outlook.com", true},
                    ProviderCase{"smtp.mail.yahoo.com", true}, ProviderCase{"gmail.com", true},
                    ProviderCase{"mail.example.com", false}, ProviderCase{"smtp.gmail.co", false},
                    ProviderCase{"127.0.0.1", false}, ProviderCase{"", false}));

}  // namespace
}  // namespace smtpclient
