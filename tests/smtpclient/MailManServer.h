/*
 * Provides the fixture shared by the mail manager tests: it holds a test SMTP server with named
 * listeners, points a CkMailMan at one of them, and composes and sends a standard message. A test
 * configures a manager, sets a login if it needs one, runs an operation and then reads from the
 * server what arrived. Compose() and Composed() describe the same message, so they must change
 * together.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "smtpclient/CkEmail.h"
#include "smtpclient/CkMailMan.h"
#include "tests/mail/server/ReceivedMessage.h"
#include "tests/mail/server/TestSmtpServer.h"

namespace mailmantest {

inline const std::string kUser(mailtest::TestSmtpServer::kUser);
inline const std::string kPassword(mailtest::TestSmtpServer::kPassword);

// Configure turns this into two flags of which at most one is set; Plain clears both.
enum class Security { Plain, Implicit, StartTls };

class MailManServer : public testing::Test {
 protected:
  // A mail manager in UTF-8 mode for the listener.
  void Configure(CkMailMan& mailman, const std::string& listener, Security security,
                 const std::string& host = "127.0.0.1") {
    mailman.put_Utf8(true);
    mailman.put_SmtpHost(host.c_str());
    mailman.put_SmtpPort(server_.Port(listener));
    mailman.put_SmtpSsl(security == Security::Implicit);
    mailman.put_StartTLS(security == Security::StartTls);
  }

  static void Login(CkMailMan& mailman, const std::string& user, const std::string& password) {
    mailman.put_SmtpUsername(user.c_str());
    mailman.put_SmtpPassword(password.c_str());
  }

  // A message from bob to alice and bob, in UTF-8 mode.
  static void Compose(CkEmail& email) {
    email.put_Utf8(true);
    email.put_Charset("utf-8");
    email.put_FromName("Velloway");
    email.put_Subject("Printer offline");
    // Two recipients make a full sending show up as RCPT RCPT in the recorded sessions.
    EXPECT_TRUE(email.AddTo("", "alice@example.com"));
    EXPECT_TRUE(email.AddTo("", "bob@example.org"));
    email.put_From("bob@example.org");
    email.SetHtmlBody("<p>Office 3 is offline.</p>");
  }

  // Sends the composed message, with the test's changes, and tells the result.
  static bool SendComposed(CkMailMan& mailman,
                           const std::function<void(CkEmail&)>& change = nullptr) {
    CkEmail email;
    Compose(email);
    // The change runs after Compose, so it can override or add to the standard values. Calling an
    // empty std::function would throw, hence the check.
    if (change) {
      change(email);
    }
    return mailman.SendEmail(email);
  }

  // The three server operations, as the application calls them.
  struct Operation {
    const char* name;
    bool (*run)(CkMailMan&);
  };
  // Tests that compare sessions in sequence depend on this order.
  static std::array<Operation, 3> Operations() {
    return {{{"VerifySmtpConnection", [](CkMailMan& m) { return m.VerifySmtpConnection(); }},
             {"VerifySmtpLogin", [](CkMailMan& m) { return m.VerifySmtpLogin(); }},
             {"SendEmail", [](CkMailMan& m) { return SendComposed(m); }}}};
  }

  // What the server received of the one message sent.
  nlohmann::json OnlyMessage() const {
    const auto messages = server_.Messages();
    // A fatal assertion cannot be used in a function that returns a value, so the empty object
    // below avoids indexing an empty list.
    EXPECT_EQ(messages.size(), 1u);
    return messages.empty() ? nlohmann::json::object() : messages[0];
  }

  static mailtest::ExpectedMessage Composed() {
    return {"bob@example.org",
            {"alice@example.com", "bob@example.org"},
            "Velloway",
            "Printer offline",
            "<p>Office 3 is offline.</p>"};
  }

  mailtest::TestSmtpServer server_;
};

}  // namespace mailmantest
