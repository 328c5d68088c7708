#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "tests/mail/server/ScopedClientSettings.h"
#include "tests/smtpclient/MailManServer.h"

namespace {

using mailmantest::kPassword;
using mailmantest::kUser;
using mailmantest::MailManServer;
using mailmantest::Security;
using mailtest::ShortReplyBound;
using mailtest::TestSmtpServer;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Clock = std::chrono::steady_clock;

// Well above a bound of one second, and well below the default ones.
constexpr std::chrono::seconds kPromptly{5};

class Bounds : public MailManServer {
 protected:
  // Runs the operation against the listener, with a login set, and tells how
  // long it took.
  Clock::duration Time(const Operation& operation, const std::string& listener, Security security,
                       bool& result, int connectTimeout = 30) {
    CkMailMan mailman;
    Configure(mailman, listener, security);
    Login(mailman, kUser, kPassword);
    mailman.put_ConnectTimeout(connectTimeout);
    const auto start = Clock::now();
    result = operation.run(mailman);
    return Clock::now() - start;
  }
};

TEST_F(Bounds, EveryOperationGivesUpOnAServerThatNeverGreets) {
  const ShortReplyBound bound(std::chrono::seconds(1));
  for (const Operation& operation : Operations()) {
    bool result = true;
    EXPECT_LT(Time(operation, "silent", Security::Plain, result), kPromptly) << operation.name;
    EXPECT_FALSE(result) << operation.name;
  }
  EXPECT_EQ(server_.Connections("silent"), 3);
}

// The connect time-out is for opening the connection; the greeting that comes
// after it is a reply like any other.
TEST_F(Bounds, EveryOperationAwaitsAGreetingThatComesAfterTheConnectTimeout) {
  constexpr int kConnectTimeout = 1;
  ASSERT_GT(TestSmtpServer::kLateGreeting, std::chrono::seconds(kConnectTimeout));
  struct Run {
    std::string what;
    std::future<bool> result;
  };
  std::vector<Run> runs;
  // All at once, so that the late greetings are awaited side by side.
  for (const auto& [listener, security] : {std::pair{"plain-late-greeting", Security::Plain},
                                           std::pair{"tls-late-greeting", Security::Implicit}}) {
    for (const Operation& operation : Operations()) {
      runs.push_back({std::string(operation.name) + " on " + listener,
                      std::async(std::launch::async,
                                 [this, operation, listener = listener, security = security] {
                                   CkMailMan mailman;
                                   Configure(mailman, listener, security);
                                   Login(mailman, kUser, kPassword);
                                   mailman.put_ConnectTimeout(kConnectTimeout);
                                   return operation.run(mailman);
                                 })});
    }
  }
  for (Run& run : runs) {
    EXPECT_TRUE(run.result.get()) << run.what;
  }
  for (const char* listener : {"plain-late-greeting", "tls-late-greeting"}) {
    EXPECT_THAT(
        server_.Sessions(listener),
        UnorderedElementsAre("QUIT", "EHLO AUTH QUIT", "EHLO AUTH MAIL RCPT RCPT DATA QUIT"))
        << listener;
  }
  EXPECT_THAT(server_.Messages(), testing::SizeIs(2));
}

// The server accepts the connection but never answers the TLS handshake: only
// the connect time-out can end the wait, as the reply bound is the default's.
TEST_F(Bounds, ATlsHandshakeThatIsNeverAnsweredEndsAtTheConnectTimeout) {
  for (const Operation& operation : Operations()) {
    bool result = true;
    EXPECT_LT(Time(operation, "silent", Security::Implicit, result, 1), kPromptly)
        << operation.name;
    EXPECT_FALSE(result) << operation.name;
  }
  EXPECT_EQ(server_.Connections("silent"), 3);
}

// After STARTTLS the connection is open: the handshake is bounded as a reply.
TEST_F(Bounds, AStartTlsHandshakeThatIsNeverAnsweredEndsAtTheReplyBound) {
  const ShortReplyBound bound(std::chrono::seconds(1));
  for (const Operation& operation : Operations()) {
    if (operation.name == std::string("VerifySmtpConnection")) {
      continue;  // it never upgrades
    }
    bool result = true;
    EXPECT_LT(Time(operation, "starttls-stalls", Security::StartTls, result), kPromptly)
        << operation.name;
    EXPECT_FALSE(result) << operation.name;
  }
  EXPECT_THAT(server_.Sessions("starttls-stalls"), ElementsAre("EHLO STARTTLS", "EHLO STARTTLS"));
}

TEST_F(Bounds, ConnectionCheckAwaitsTheAnswerToQuitNoLongerThanTheReplyBound) {
  const ShortReplyBound bound(std::chrono::seconds(1));
  CkMailMan mailman;
  Configure(mailman, "greeting-only", Security::Plain);
  const auto start = Clock::now();
  // The greeting decides; the QUIT that is never answered does not.
  EXPECT_TRUE(mailman.VerifySmtpConnection());
  EXPECT_LT(Clock::now() - start, kPromptly);
  EXPECT_THAT(server_.Sessions("greeting-only"), ElementsAre("QUIT"));
}

TEST_F(Bounds, LoginCheckAwaitsTheAnswerToQuitNoLongerThanTheReplyBound) {
  const ShortReplyBound bound(std::chrono::seconds(1));
  CkMailMan mailman;
  Configure(mailman, "stalls-at-quit", Security::Plain);
  Login(mailman, kUser, kPassword);
  const auto start = Clock::now();
  EXPECT_TRUE(mailman.VerifySmtpLogin());
  EXPECT_LT(Clock::now() - start, kPromptly);
  EXPECT_THAT(server_.Sessions("stalls-at-quit"), ElementsAre("EHLO AUTH QUIT"));
}

struct StallCase {
  std::string listener;
  std::string session;   // what the server saw
  std::size_t messages;  // that it received
};

void PrintTo(const StallCase& c, std::ostream* out) {
  *out << c.listener;
}

class StalledSending : public Bounds, public testing::WithParamInterface<StallCase> {};

// A server that stops answering part of the way through the mail transaction
// holds the sending for the reply bound, and once more for the QUIT with which
// libcurl ends the session. A message whose end is never answered has not
// been accepted.
TEST_P(StalledSending, FailsAtTheReplyBound) {
  const ShortReplyBound bound(std::chrono::seconds(1));
  CkMailMan mailman;
  Configure(mailman, GetParam().listener, Security::Plain);
  const auto start = Clock::now();
  EXPECT_FALSE(SendComposed(mailman));
  EXPECT_LT(Clock::now() - start, kPromptly);
  EXPECT_THAT(server_.Sessions(GetParam().listener), ElementsAre(GetParam().session));
  EXPECT_EQ(server_.Messages().size(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(Servers, StalledSending,
                         testing::Values(StallCase{"stalls-at-mail", "EHLO MAIL", 0},
                                         StallCase{"stalls-at-rcpt", "EHLO MAIL RCPT", 0},
                                         StallCase{"stalls-at-data", "EHLO MAIL RCPT RCPT DATA", 0},
                                         StallCase{"stalls-after-message",
                                                   "EHLO MAIL RCPT RCPT DATA", 1}));

}  // namespace
