#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/mail/server/TestSmtpServer.h"
#include "tests/support/ChildProcess.h"

namespace {

using mailtest::TestSmtpServer;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing_support::ProcessResult;

const std::string kPassword(TestSmtpServer::kPassword);

class EmailCommand : public testing::Test {
 protected:
  // A configuration file in the server's folder, from the JSON text.
  std::string ConfigFile(const std::string& json) {
    const std::string path = server_.CaFile() + "." + std::to_string(++files_) + ".json";
    std::ofstream(path) << json;
    return path;
  }

  // The usual settings for the listener, with the members of `extra` (a JSON
  // object) added or put in place of the usual ones.
  std::string Settings(const std::string& listener, const std::string& extra = "{}") {
    nlohmann::json settings = {
        {"m_strSmtpServer", "127.0.0.1"},
        {"m_nPort", server_.Port(listener)},
        {"m_strSecureEmail", ""},
        {"m_strSubject", "Printer offline"},
        {"m_strEmail1", "alice@example.com"},
        {"m_strEmail2", ""},
        {"m_strBody", "<p>Office 3 is offline.</p>"},
    };
    settings.update(nlohmann::json::parse(extra));
    return settings.dump();
  }

  static ProcessResult Run(const std::vector<std::string>& arguments,
                           const std::string& input = "") {
    testing_support::ProcessOptions options;
    options.input = input;
    return testing_support::RunProcess(NATIVEWRAPPER_PROGRAM, arguments, options);
  }

  TestSmtpServer server_;
  int files_ = 0;
};

TEST_F(EmailCommand, SendsTheMessageAndSaysSent) {
  const ProcessResult result = Run({"email", "--config", ConfigFile(Settings("plain"))});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "sent\n");
  EXPECT_EQ(result.err, "");
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["mail_from"], "alice@example.com");
  EXPECT_EQ(messages[0]["subject"], "Printer offline");
}

TEST_F(EmailCommand, SendsOverStartTlsWithThePasswordFromStandardInput) {
  const std::string config =
      ConfigFile(Settings("starttls", R"({"m_strSecureEmail": "TLS", "m_bSmtpAuth": true,
                                         "m_strSmtpUserName": "velloway-notifier",
                                         "m_strSmtpServer": "localhost"})"));
  for (const std::string& input : {kPassword + "\n", kPassword + "\r\n", kPassword}) {
    const ProcessResult result = Run({"email", "--password-stdin", "--config", config}, input);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "sent\n");
    EXPECT_EQ(result.err, "");
  }
  const auto messages = server_.Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0]["authenticated"], true);
  EXPECT_EQ(messages[0]["tls"], true);
}

TEST_F(EmailCommand, SaysNotSentWhenTheServerRefuses) {
  const std::string config = ConfigFile(
      Settings("plain-auth", R"({"m_bSmtpAuth": true, "m_strSmtpUserName": "velloway-notifier"})"));
  const ProcessResult result = Run({"email", "--config", config, "--password-stdin"}, "wrong\n");
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.out, "not sent\n");
  EXPECT_THAT(server_.Messages(), IsEmpty());
}

TEST_F(EmailCommand, ThePasswordAppearsInNoOutput) {
  for (const char* listener : {"plain-auth", "plain-refuse", "plain", "silent-free"}) {
    const std::string port = listener == std::string("silent-free")
                                 ? std::to_string(mailtest::UnusedPort())
                                 : std::to_string(server_.Port(listener));
    const std::string config = ConfigFile(
        R"({"m_strSmtpServer": "127.0.0.1", "m_strSecureEmail": "", "m_bSmtpAuth": true,
            "m_strSmtpUserName": "velloway-notifier", "m_nPort": )" +
        port + "}");
    // A null subject makes the library throw after a successful login check.
    const ProcessResult result =
        Run({"email", "--config", config, "--password-stdin"}, kPassword + "\n");
    EXPECT_THAT(result.out + result.err, Not(HasSubstr(kPassword))) << listener;
  }
}

TEST_F(EmailCommand, RefusesAPasswordInTheFile) {
  const std::string config =
      ConfigFile(Settings("plain-auth", R"({"m_strSmtpPassword": "in-the-file-42"})"));
  const ProcessResult result = Run({"email", "--config", config});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, HasSubstr("m_strSmtpPassword"));
  EXPECT_THAT(result.err, HasSubstr("--password-stdin"));
  EXPECT_THAT(result.err, Not(HasSubstr("in-the-file-42")));
  EXPECT_EQ(server_.Connections("plain-auth"), 0);
}

// A file that breaks off in the password's value: the position is told, the
// text that the parser read last is not.
TEST_F(EmailCommand, AMalformedFileIsReportedByPositionWithoutItsText) {
  const std::string config =
      ConfigFile("{\"m_strSmtpServer\": \"127.0.0.1\",\n \"m_strSmtpPassword\": \"s3cr3t-pw");
  const ProcessResult result = Run({"email", "--config", config});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, HasSubstr(config + ": malformed JSON at line 2, column"));
  EXPECT_THAT(result.err, Not(HasSubstr("s3cr3t")));
  EXPECT_THAT(result.err, Not(HasSubstr("m_strSmtpPassword")));
}

// A key given twice is named with its place; neither value is shown.
TEST_F(EmailCommand, ADuplicateKeyIsReportedWithoutItsValues) {
  std::string settings = Settings("plain");
  settings.pop_back();  // its closing brace
  const std::string config = ConfigFile(settings +
                                        ",\n \"m_strSmtpUserName\": \"first-s3cr3t\","
                                        "\n \"m_strSmtpUserName\": \"second-s3cr3t\"}");
  const ProcessResult result = Run({"email", "--config", config});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err,
              HasSubstr(config + ": duplicate key 'm_strSmtpUserName' at line 3, column 2"));
  EXPECT_THAT(result.err, Not(HasSubstr("s3cr3t")));
  EXPECT_EQ(server_.Connections("plain"), 0);
}

// A password line that is not UTF-8 would reach the server with U+FFFD in
// place of what was typed.
TEST_F(EmailCommand, RefusesAPasswordLineThatIsNotUtf8) {
  const std::string config = ConfigFile(
      Settings("plain-auth", R"({"m_bSmtpAuth": true, "m_strSmtpUserName": "velloway-notifier"})"));
  // A stray byte, a sequence cut short, a surrogate, an overlong form.
  for (const std::string broken : {"\xFF", "\xC3", "\xED\xA0\x80", "\xC0\xAF"}) {
    const ProcessResult result =
        Run({"email", "--config", config, "--password-stdin"}, kPassword + broken + "\n");
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr("the password line of --password-stdin: not valid UTF-8"));
    EXPECT_THAT(result.err, Not(HasSubstr(kPassword)));
  }
  EXPECT_THAT(server_.Events(), IsEmpty());
}

// The port is handed on unchanged: the whole 32-bit range is read, and the
// client refuses what no server can listen on without contacting one.
TEST_F(EmailCommand, TakesEvery32BitPort) {
  for (const char* port : {"2147483647", "-2147483648"}) {
    const std::string config =
        ConfigFile(R"({"m_strSmtpServer": "127.0.0.1", "m_strSecureEmail": "", "m_nPort": )" +
                   std::string(port) + "}");
    const ProcessResult result = Run({"email", "--config", config});
    EXPECT_EQ(result.exitCode, 1) << port << ": " << result.err;
    EXPECT_EQ(result.out, "not sent\n");
  }
}

struct BadInputCase {
  const char* name;
  std::string json;  // empty: the arguments alone are wrong
  std::vector<std::string> arguments;
  std::string message;
};

void PrintTo(const BadInputCase& c, std::ostream* out) {
  *out << c.name;
}

class BadInput : public EmailCommand, public testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, ExitsWithTwoAndContactsNoServer) {
  std::vector<std::string> arguments = {"email"};
  if (!GetParam().json.empty()) {
    arguments.push_back("--config");
    arguments.push_back(ConfigFile(GetParam().json));
  }
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const ProcessResult result = Run(arguments);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, HasSubstr(GetParam().message));
  EXPECT_THAT(server_.Events(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    testing::Values(
        BadInputCase{"malformed",
                     "{\"m_nPort\": 25,\n  \"m_bSmtpAuth\": tru}",
                     {},
                     "malformed JSON at line 2, column 21"},
        BadInputCase{
            "number_beyond_a_double", R"({"m_nPort": 1e999})", {}, "a number too large to read"},
        BadInputCase{"not_an_object", "[1, 2]", {}, "expected an object"},
        BadInputCase{"unknown_key", R"({"m_strServer": "x"})", {}, "unknown key"},
        BadInputCase{"duplicate_key",
                     "{\"m_strSubject\": \"a\",\n \"m_strSubject\": \"b\"}",
                     {},
                     "duplicate key 'm_strSubject' at line 2, column 2"},
        BadInputCase{"port_text", R"({"m_nPort": "25"})", {}, "m_nPort"},
        BadInputCase{"port_fraction", R"({"m_nPort": 25.5})", {}, "m_nPort"},
        BadInputCase{"port_too_large", R"({"m_nPort": 2147483648})", {}, "m_nPort"},
        BadInputCase{"port_too_small", R"({"m_nPort": -2147483649})", {}, "m_nPort"},
        // Read as a signed 64-bit number it would be -25.
        BadInputCase{"port_that_wraps", R"({"m_nPort": 18446744073709551591})", {}, "m_nPort"},
        BadInputCase{"auth_text", R"({"m_bSmtpAuth": "yes"})", {}, "m_bSmtpAuth"},
        BadInputCase{"subject_number", R"({"m_strSubject": 7})", {}, "m_strSubject"},
        BadInputCase{"missing_file", "", {"--config", "/nonexistent/email.json"}, "cannot open"},
        BadInputCase{"no_config", "", {}, "--config"},
        BadInputCase{"argument", "{}", {"extra"}, "argument"},
        BadInputCase{"password_option", "{}", {"--password", "x"}, "unknown option"},
        BadInputCase{"no_password_line", "{}", {"--password-stdin"}, "standard input"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EmailCommand, ReportsAnExceptionOfTheLibraryWithThree) {
  // m_strSecureEmail left out stays null: the library throws before any contact.
  const std::string noMode = ConfigFile(R"({"m_strSmtpServer": "127.0.0.1"})");
  ProcessResult result = Run({"email", "--config", noMode});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, HasSubstr("NullReferenceException"));

  // Authentication without --password-stdin: the password is null.
  const std::string noPassword = ConfigFile(
      Settings("plain-auth", R"({"m_bSmtpAuth": true, "m_strSmtpUserName": "velloway-notifier"})"));
  result = Run({"email", "--config", noPassword});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_THAT(result.err, HasSubstr("NullReferenceException"));
  EXPECT_THAT(server_.Sessions("plain-auth"), testing::ElementsAre("QUIT"));
}

}  // namespace
