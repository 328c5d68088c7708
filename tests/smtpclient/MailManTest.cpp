/*
 * Runs the mail manager's connection check, login check and sending against the listeners of a
 * test SMTP server. Most tests compare two things: the result the client returns and the commands
 * the server recorded, which show how far a session got before it ended. Tables of listeners cover
 * the greeting, TLS and login variants, and LoginCase serves both the login check and the sendings
 * that must fail. Further tests cover message encoding, text that tries to add headers or
 * commands, proxies and output.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/smtpclient/MailManServer.h"

namespace {

using mailmantest::kPassword;
using mailmantest::kUser;
using mailmantest::MailManServer;
using mailmantest::Security;
using mailtest::ExpectedMessage;
using mailtest::ExpectMessage;
using mailtest::TestSmtpServer;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The host is part of the row because a certificate is checked against the name used to connect,
// not just against the server reached.
struct ConnectionCase {
  std::string listener;
  Security security;
  std::string host;
  bool passes;
  // What the server saw of each session.
  std::vector<std::string> sessions;
};

void PrintTo(const ConnectionCase& c, std::ostream* out) {
  *out << c.listener << " at " << c.host << " " << testing::PrintToString(c.sessions);
}

class ConnectionCheck : public MailManServer, public testing::WithParamInterface<ConnectionCase> {};

// Whatever the greeting, the client says QUIT and nothing else; the login set
// for the later operations is not used.
TEST_P(ConnectionCheck, PassesOnlyForA220GreetingAndSaysNothingButQuit) {
  CkMailMan mailman;
  Configure(mailman, GetParam().listener, GetParam().security, GetParam().host);
  Login(mailman, kUser, kPassword);
  EXPECT_EQ(mailman.VerifySmtpConnection(), GetParam().passes);
  EXPECT_THAT(server_.Sessions(GetParam().listener), ElementsAreArray(GetParam().sessions));
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ConnectionCheck,
    testing::Values(
        ConnectionCase{"plain-auth", Security::Plain, "127.0.0.1", true, {"QUIT"}},
        ConnectionCase{"tls", Security::Implicit, "localhost", true, {"QUIT"}},
        ConnectionCase{"tls", Security::Implicit, "127.0.0.1", true, {"QUIT"}},
        // The check never upgrades: STARTTLS is for the login and the sending.
        ConnectionCase{"starttls", Security::StartTls, "127.0.0.1", true, {"QUIT"}},
        // Three lines, the second split between its CR and its LF.
        ConnectionCase{"multiline-greeting", Security::Plain, "127.0.0.1", true, {"QUIT"}},
        // A refusing server waits for the QUIT.
        ConnectionCase{"refusing-greeting", Security::Plain, "127.0.0.1", false, {"QUIT"}},
        ConnectionCase{"multiline-refusing", Security::Plain, "127.0.0.1", false, {"QUIT"}},
        // A certificate for another host name ends the check at the handshake.
        ConnectionCase{"tls-other", Security::Implicit, "127.0.0.1", false, {}},
        ConnectionCase{"tls-other", Security::Implicit, "localhost", false, {}},
        // A greeting in the clear is no TLS.
        ConnectionCase{"plain", Security::Implicit, "127.0.0.1", false, {}}));

TEST_F(MailManServer, ConnectionCheckFailsWithoutAServerOrWithABadAddress) {
  // A new manager for each call keeps one bad setting from hiding behind another.
  const auto check = [](const char* host, int port) {
    CkMailMan mailman;
    mailman.put_Utf8(true);
    mailman.put_SmtpHost(host);
    mailman.put_SmtpPort(port);
    return mailman.VerifySmtpConnection();
  };
  // Here the address is fine and the connection itself has to fail. The calls below pair a bad
  // host with a working port, or a good host with a bad port.
  EXPECT_FALSE(check("127.0.0.1", mailtest::UnusedPort()));
  EXPECT_FALSE(check("", server_.Port("plain")));
  EXPECT_FALSE(check("127.0.0.1\r\nQUIT", server_.Port("plain")));
  EXPECT_FALSE(check("x@127.0.0.1", server_.Port("plain")));
  EXPECT_FALSE(check("127.0.0.1/path", server_.Port("plain")));
  EXPECT_FALSE(check("127.0.0.1", 0));
  // Cut to 16 bits, this would be the listener's own port again: 65536 + 2525 = 68061, which wraps
  // to 2525. The check has to refuse the number, not shorten it.
  EXPECT_FALSE(check("127.0.0.1", 65536 + server_.Port("plain")));
  EXPECT_FALSE(check("127.0.0.1", -1));
  // A false result alone could also come from a session that went wrong; zero connections show
  // that the bad values were stopped before the listener was reached.
  EXPECT_EQ(server_.Connections("plain"), 0);
}

TEST_F(MailManServer, TlsTrustsTheSystemStoreWithoutSslCertFile) {
  // The throwaway CA is not in the system's store.
  unsetenv("SSL_CERT_FILE");
  CkMailMan mailman;
  Configure(mailman, "tls", Security::Implicit);
  EXPECT_FALSE(mailman.VerifySmtpConnection());
  // No recorded session places the failure in the handshake, before any SMTP command.
  EXPECT_THAT(server_.Sessions("tls"), IsEmpty());
}

// Sets an environment variable for the life of the object, then restores it.
class ScopedVariable {
 public:
  // The name is kept as a pointer, so it must outlive the object, as a string literal does.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name); old != nullptr) {
      // The value is copied before setenv runs, since changing the environment may invalidate the
      // pointer that getenv returned.
      old_ = old;
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    // A variable that was unset differs from one set to an empty string: the first is removed
    // again, the second gets its empty value back.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(MailManServer, EveryConnectionGoesStraightToTheServerWhateverProxyIsSet) {
  // Nothing listens on this port, so a client that heeded a proxy variable would fail instead of
  // passing by way of the proxy.
  const std::string proxy = "http://127.0.0.1:" + std::to_string(mailtest::UnusedPort());
  {
    // libcurl looks for a proxy variable named after the URL scheme and falls back to all_proxy,
    // so both SMTP schemes and the fallback are set. The enclosing block restores the environment
    // before the sessions are compared.
    const ScopedVariable http("http_proxy", proxy);
    const ScopedVariable https("https_proxy", proxy);
    const ScopedVariable smtp("smtp_proxy", proxy);
    const ScopedVariable smtps("smtps_proxy", proxy);
    const ScopedVariable all("all_proxy", proxy);
    CkMailMan plain;
    Configure(plain, "plain", Security::Plain);
    EXPECT_TRUE(plain.VerifySmtpConnection());
    EXPECT_TRUE(SendComposed(plain));
    CkMailMan implicit;
    Configure(implicit, "tls", Security::Implicit, "localhost");
    EXPECT_TRUE(implicit.VerifySmtpConnection());
  }
  EXPECT_THAT(server_.Sessions("plain"), ElementsAre("QUIT", "EHLO MAIL RCPT RCPT DATA QUIT"));
  EXPECT_THAT(server_.Sessions("tls"), ElementsAre("QUIT"));
}

// A row for both the login check and the failing sendings; the latter do not read accepted, as
// they expect failure throughout.
struct LoginCase {
  std::string listener;
  Security security;
  std::string password;
  bool accepted;
  // What the server saw of each session; a TLS handshake that the client
  // breaks off leaves no session.
  std::vector<std::string> sessions;
};

// Names the row by its listener and sessions and leaves the password out.
void PrintTo(const LoginCase& c, std::ostream* out) {
  *out << c.listener << " " << testing::PrintToString(c.sessions);
}

class LoginCheck : public MailManServer, public testing::WithParamInterface<LoginCase> {};

TEST_P(LoginCheck, IsTrueOnlyWhenTheServerAnswered235) {
  CkMailMan mailman;
  Configure(mailman, GetParam().listener, GetParam().security);
  Login(mailman, kUser, GetParam().password);
  EXPECT_EQ(mailman.VerifySmtpLogin(), GetParam().accepted);
  EXPECT_THAT(server_.Sessions(GetParam().listener), ElementsAreArray(GetParam().sessions));
}

// In this table a session ends in QUIT exactly when the login was accepted; the others stop at the
// last command the client sent. [TLS] marks the upgrade, after which the client says EHLO again,
// because what the server offered in the clear no longer counts.
INSTANTIATE_TEST_SUITE_P(
    Servers, LoginCheck,
    testing::Values(
        LoginCase{"plain-auth", Security::Plain, kPassword, true, {"EHLO AUTH QUIT"}},
        LoginCase{"tls", Security::Implicit, kPassword, true, {"EHLO AUTH QUIT"}},
        LoginCase{"starttls",
                  Security::StartTls,
                  kPassword,
                  true,
                  {"EHLO STARTTLS [TLS] EHLO AUTH QUIT"}},
        // The reply to AUTH decides, not what the server says to anything after it.
        LoginCase{"plain-auth-no-noop", Security::Plain, kPassword, true, {"EHLO AUTH QUIT"}},
        LoginCase{"plain-auth", Security::Plain, "wrong", false, {"EHLO AUTH"}},
        LoginCase{"plain-refuse", Security::Plain, kPassword, false, {"EHLO AUTH"}},
        LoginCase{"tls-refuse", Security::Implicit, kPassword, false, {"EHLO AUTH"}},
        LoginCase{"closes-at-auth", Security::Plain, kPassword, false, {"EHLO AUTH"}},
        // No AUTH on offer: libcurl would go on without logging in.
        LoginCase{"plain", Security::Plain, kPassword, false, {"EHLO"}},
        LoginCase{"tls-noauth", Security::Implicit, kPassword, false, {"EHLO"}},
        LoginCase{
            "starttls-noauth", Security::StartTls, kPassword, false, {"EHLO STARTTLS [TLS] EHLO"}},
        // This server offers AUTH only after STARTTLS, which was not asked for.
        LoginCase{"starttls", Security::Plain, kPassword, false, {"EHLO"}},
        // STARTTLS asked for and not offered: nothing goes on in the clear.
        LoginCase{"plain-auth", Security::StartTls, kPassword, false, {"EHLO"}},
        // A certificate for another host ends the session at the handshake.
        LoginCase{"starttls-other", Security::StartTls, kPassword, false, {"EHLO STARTTLS"}}));

TEST_F(MailManServer, LoginCheckWithAnEmptyNameOrPasswordContactsNoServer) {
  // The first pair spells out its type so that the list's element type can be deduced; the second
  // converts to it. Each leaves a different half of the login empty.
  for (const auto& [user, password] :
       {std::pair<std::string, std::string>{"", kPassword}, {kUser, ""}}) {
    CkMailMan mailman;
    Configure(mailman, "plain-auth", Security::Plain);
    Login(mailman, user, password);
    EXPECT_FALSE(mailman.VerifySmtpLogin());
  }
  // A manager whose login was never set must behave like one given empty strings.
  CkMailMan unset;
  Configure(unset, "plain-auth", Security::Plain);
  EXPECT_FALSE(unset.VerifySmtpLogin());
  // Zero connections show that the missing login is noticed before connecting, not through a
  // refusal by the server.
  EXPECT_EQ(server_.Connections("plain-auth"), 0);
}

TEST_F(MailManServer, SendsTheMessageWithItsHeaders) {
  CkMailMan mailman;
  Configure(mailman, "plain", Security::Plain);
  // A line with a single dot would end the message in SMTP unless the client doubles it, and a
  // line that starts with two dots must not lose one. The 300 characters exceed the 76 of an
  // encoded MIME line, so they have to be joined again without a break.
  const std::string body = "<p>line one</p>\n.\n..two dots\n" + std::string(300, 'x');
  ASSERT_TRUE(SendComposed(mailman, [&](CkEmail& email) { email.SetHtmlBody(body.c_str()); }));

  EXPECT_THAT(server_.Sessions("plain"), ElementsAre("EHLO MAIL RCPT RCPT DATA QUIT"));
  const nlohmann::json message = OnlyMessage();
  ExpectedMessage expected = Composed();
  // Bare line feeds arrive as CR LF, the line ending of mail; nothing else in the body may change.
  expected.body = "<p>line one</p>\r\n.\r\n..two dots\r\n" + std::string(300, 'x');
  ExpectMessage(message, expected);
  EXPECT_EQ(message["authenticated"], false);
}

TEST_F(MailManServer, NonAsciiTextArrivesAsWritten) {
  CkMailMan mailman;
  Configure(mailman, "plain", Security::Plain);
  ExpectedMessage expected = Composed();
  expected.displayName = "Velloway \xC2\xB7 B\xC3\xBCro M\xC3\xBCnchen";
  // The literal is split where a letter that is also a hex digit follows an escape: "\x9Fe" would
  // be read as one escape. The text mixes characters of one to four bytes and, at more than 75
  // bytes, is too long for a single encoded word in a header.
  expected.subject =
      "Gr\xC3\xBC\xC3\x9F"
      "e: Drucker \xC2\xAB"
      "Empfang\xC2\xBB \xE2\x80\x93 \xE6\x89\x93\xE5\x8D"
      "\xB0\xE6\x9C\xBA \xF0\x9F\x96\xA8 meldet einen Papierstau, bitte nachsehen";
  expected.body = "<p>\xC3\x84nderung: \xE2\x82\xAC 5 \xF0\x9F\x96\xA8</p>";
  // The setters read from expected, so the text sent and the text compared cannot drift apart.
  ASSERT_TRUE(SendComposed(mailman, [&](CkEmail& email) {
    email.put_FromName(expected.displayName.c_str());
    email.put_Subject(expected.subject.c_str());
    email.SetHtmlBody(expected.body.c_str());
  }));
  ExpectMessage(OnlyMessage(), expected);
}

TEST_F(MailManServer, OutsideUtf8ModeTextIsReadAsLatin1) {
  CkMailMan mailman;
  Configure(mailman, "plain", Security::Plain);
  ASSERT_TRUE(SendComposed(mailman, [](CkEmail& email) {
    // Compose has switched UTF-8 mode on, so it is turned off before the subject is set. The byte
    // FC is a u with diaeresis in Latin-1 and no valid UTF-8; it should arrive as the two bytes C3
    // BC.
    email.put_Utf8(false);
    email.put_Subject("B\xFCro");
  }));
  EXPECT_EQ(OnlyMessage()["subject"], "B\xC3\xBCro");
}

TEST_F(MailManServer, NoTextAddsAHeaderOrACommand) {
  CkMailMan mailman;
  Configure(mailman, "plain", Security::Plain);
  ExpectedMessage expected = Composed();
  // The line breaks stay in the expected text: they must arrive as part of the subject and the
  // name, not be dropped and not start new header lines.
  expected.subject = "Status\r\nBcc: eve@example.com\r\n\r\nforged body";
  expected.displayName = "Velloway\r\nX-Injected: 1";
  // Dave is the one recipient that gets added, because his address is well formed. Line breaks in
  // his display name do not count against him, while carol and eve are refused for their
  // addresses.
  expected.to.push_back("dave@example.net");
  ASSERT_TRUE(SendComposed(mailman, [&](CkEmail& email) {
    email.put_Subject(expected.subject.c_str());
    email.put_FromName(expected.displayName.c_str());
    EXPECT_FALSE(email.AddTo("", "carol@example.com\r\nRCPT TO:<eve@example.com>"));
    EXPECT_FALSE(email.AddTo("Eve\r\nX-Injected: 1", "eve@example.com>\r\nX-Injected: 1"));
    EXPECT_TRUE(email.AddTo("Dave\r\nX-Injected: 1", "dave@example.net"));
    // The expected sender is still bob, so a refused address has to leave the one set by Compose
    // in place.
    email.put_From("eve@example.com\r\nRSET");
  }));
  ExpectMessage(OnlyMessage(), expected);
}

TEST_F(MailManServer, LogsInBeforeSendingWhenANameAndAPasswordAreSet) {
  CkMailMan mailman;
  Configure(mailman, "starttls", Security::StartTls);
  Login(mailman, kUser, kPassword);
  ASSERT_TRUE(SendComposed(mailman));
  // AUTH comes after the upgrade and the second EHLO, so the login travels encrypted.
  EXPECT_THAT(server_.Sessions("starttls"),
              ElementsAre("EHLO STARTTLS [TLS] EHLO AUTH MAIL RCPT RCPT DATA QUIT"));
  const nlohmann::json message = OnlyMessage();
  ExpectMessage(message, Composed());
  EXPECT_EQ(message["authenticated"], true);
  EXPECT_EQ(message["tls"], true);
}

TEST_F(MailManServer, SendsWithoutLoginWhenOnlyANameOrOnlyAPasswordIsSet) {
  // Half a login counts as none. The login check fails in that case, but a message still goes out
  // without AUTH, even though this listener offers it.
  for (const auto& [user, password] :
       {std::pair<std::string, std::string>{kUser, ""}, {"", kPassword}}) {
    CkMailMan mailman;
    Configure(mailman, "plain-auth", Security::Plain);
    Login(mailman, user, password);
    EXPECT_TRUE(SendComposed(mailman));
  }
  EXPECT_THAT(server_.Sessions("plain-auth"),
              ElementsAre("EHLO MAIL RCPT RCPT DATA QUIT", "EHLO MAIL RCPT RCPT DATA QUIT"));
}

class FailingSending : public MailManServer, public testing::WithParamInterface<LoginCase> {};

// The login cases that fail, now with a message to send: none of it goes.
TEST_P(FailingSending, SendsNothing) {
  CkMailMan mailman;
  Configure(mailman, GetParam().listener, GetParam().security);
  Login(mailman, kUser, GetParam().password);
  EXPECT_FALSE(SendComposed(mailman));
  EXPECT_THAT(server_.Sessions(GetParam().listener), ElementsAreArray(GetParam().sessions));
  EXPECT_THAT(server_.Messages(), IsEmpty());
}

// The rows with an empty password attempt no login, so there the missing STARTTLS or the wrong
// certificate alone has to stop the message. In the "plain" row a login is set but AUTH is not
// offered, and the message must not go out unauthenticated.
INSTANTIATE_TEST_SUITE_P(
    Servers, FailingSending,
    testing::Values(
        LoginCase{"plain-auth", Security::Plain, "wrong", false, {"EHLO AUTH"}},
        LoginCase{"tls-refuse", Security::Implicit, kPassword, false, {"EHLO AUTH"}},
        LoginCase{"plain", Security::Plain, kPassword, false, {"EHLO"}},
        LoginCase{
            "starttls-noauth", Security::StartTls, kPassword, false, {"EHLO STARTTLS [TLS] EHLO"}},
        LoginCase{"plain-auth", Security::StartTls, "", false, {"EHLO"}},
        LoginCase{"starttls-other", Security::StartTls, "", false, {"EHLO STARTTLS"}},
        LoginCase{"tls-other", Security::Implicit, "", false, {}}));

TEST_F(MailManServer, ARefusedRecipientStopsTheWholeMessage) {
  CkMailMan mailman;
  Configure(mailman, "plain", Security::Plain);
  // The refused address comes third, after two that the server accepts. DATA is missing from the
  // session below, so those two get no message either.
  EXPECT_FALSE(SendComposed(
      mailman, [](CkEmail& email) { ASSERT_TRUE(email.AddTo("", "refused@example.com")); }));
  EXPECT_THAT(server_.Sessions("plain"), ElementsAre("EHLO MAIL RCPT RCPT RCPT QUIT"));
  EXPECT_THAT(server_.Messages(), IsEmpty());
}

TEST_F(MailManServer, AMessageWithoutRecipientsOrSenderContactsNoServer) {
  CkMailMan mailman;
  Configure(mailman, "plain", Security::Plain);
  CkEmail noRecipient;
  noRecipient.put_From("bob@example.org");
  EXPECT_FALSE(mailman.SendEmail(noRecipient));
  CkEmail noSender;
  noSender.AddTo("", "alice@example.com");
  // No sender was set before, so the refused text leaves the message without one; its recipient is
  // valid, which makes the sender the sole reason to fail.
  noSender.put_From("not an address");
  EXPECT_FALSE(mailman.SendEmail(noSender));
  EXPECT_EQ(server_.Connections("plain"), 0);
}

TEST_F(MailManServer, ThePasswordReachesNoOutput) {
  // Capturing starts before the first manager exists, so output from its construction would be
  // caught too.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The three listeners take the login down different paths: accepted after STARTTLS, refused by
  // the server, and not offered at all.
  for (const char* listener : {"starttls", "tls-refuse", "plain"}) {
    CkMailMan mailman;
    Configure(mailman, listener,
              std::string(listener) == "starttls" ? Security::StartTls
              : std::string(listener) == "plain"  ? Security::Plain
                                                  : Security::Implicit);
    Login(mailman, kUser, kPassword);
    // The results are ignored because success and failure alike must print nothing.
    mailman.VerifySmtpConnection();
    mailman.VerifySmtpLogin();
    SendComposed(mailman);
  }
  // Both captures end before the first expectation, so a failure report reaches the real output.
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  // Of the three sendings just the one through starttls is delivered. This guards against a silent
  // pass in which no operation got as far as using the password.
  EXPECT_THAT(server_.Messages(), testing::SizeIs(1));
}

}  // namespace
