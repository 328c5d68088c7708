#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/Program.h"
#include "host/Text.h"
#include "tests/support/FailingArrayNew.h"
#include "tests/support/RowName.h"
#include "tests/support/TemporaryFile.h"

namespace {

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

Outcome Nativewrapper(const std::vector<std::string>& words) {
  std::ostringstream out;
  std::ostringstream err;
  const int exitCode = host::RunProgram(words, out, err);
  return {exitCode, out.str(), err.str()};
}

TEST(PrintersCommandInProcess, ExitsWith1WhenTheListingFails) {
  // The listing's buffer is the first non-throwing array allocation.
  testing_support::FailNextNothrowArrayNews(1);
  const Outcome run = Nativewrapper({"printers"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
}

TEST(PrintersCommandInProcess, DebugCopyEndsWithTheCommand) {
  EXPECT_NE(Nativewrapper({"printers", "--debug"}).err, "");
  // The first run's error stream is gone; nothing may be written to it.
  const Outcome second = Nativewrapper({"address", "nowhere"});
  EXPECT_EQ(second.out, "nowhere\n");
  EXPECT_EQ(second.err, "");
}

// The longest text that the program takes, lowered for one test.
class TextLimit {
 public:
  explicit TextLimit(std::size_t maxBytes) : saved_(host::MaxTextBytes()) {
    host::SetMaxTextBytes(maxBytes);
  }
  TextLimit(const TextLimit&) = delete;
  TextLimit& operator=(const TextLimit&) = delete;
  ~TextLimit() { host::SetMaxTextBytes(saved_); }

 private:
  std::size_t saved_;
};

// What std::cin reads while it lives.
class StandardInput {
 public:
  explicit StandardInput(const std::string& text) : text_(text), saved_(std::cin.rdbuf()) {
    std::cin.rdbuf(text_.rdbuf());
  }
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;
  ~StandardInput() {
    std::cin.rdbuf(saved_);
    std::cin.clear();
  }

 private:
  std::istringstream text_;
  std::streambuf* saved_;
};

constexpr std::size_t kLimit = 16;
const std::string kAtTheLimit(kLimit, 'a');
const std::string kTooLong(kLimit + 1, 'b');

TEST(TextLimitInProcess, ATextAtTheLimitIsTakenWhole) {
  const TextLimit limit(kLimit);
  const testing_support::TemporaryFile machine("{}");
  const Outcome run = Nativewrapper({"address", kAtTheLimit, "--machine", machine.Path()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, kAtTheLimit + "\n");
}

struct LongTextCase {
  const char* name;
  std::vector<std::string> words;  // "FILE" stands for the file's path
  std::string file;                // the file's JSON
  std::string input;               // standard input
  std::string message;
};

void PrintTo(const LongTextCase& c, std::ostream* out) {
  *out << c.name;
}

class LongText : public testing::TestWithParam<LongTextCase> {};

TEST_P(LongText, IsRefusedNamingTheField) {
  const LongTextCase& c = GetParam();
  const TextLimit limit(kLimit);
  const testing_support::TemporaryFile file(c.file);
  const StandardInput input(c.input);
  std::vector<std::string> words = c.words;
  for (std::string& word : words) {
    word = word == "FILE" ? file.Path() : word;
  }
  const Outcome run = Nativewrapper(words);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, testing::HasSubstr(c.message));
}

std::string TooLongMessage(const std::string& field, std::size_t bytes = kLimit + 1) {
  return field + ": " + std::to_string(bytes) +
         " bytes, more than a string holds (16 bytes of UTF-8 at most)";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongText,
    testing::Values(
        LongTextCase{"port_argument",
                     {"address", kTooLong, "--machine", "FILE"},
                     "{}",
                     "",
                     TooLongMessage("address: PORT")},
        LongTextCase{"printer_field",
                     {"printers", "--machine", "FILE"},
                     R"({"printers": [{"port": ")" + kTooLong + R"("}]})",
                     "",
                     TooLongMessage("printers[0].port")},
        LongTextCase{"port_field",
                     {"printers", "--machine", "FILE"},
                     R"({"ports": [{"name": "a", "monitor": ")" + kTooLong + R"("}]})",
                     "",
                     TooLongMessage("ports[0].monitor")},
        LongTextCase{"registry_key_path",
                     {"printers", "--machine", "FILE"},
                     R"({"registry": {"HKLM\\abcdefghijklm": {}}})",
                     "",
                     TooLongMessage("registry: a key path", 18)},
        LongTextCase{"registry_value_name",
                     {"printers", "--machine", "FILE"},
                     R"({"registry": {"HKLM\\A": {")" + kTooLong + R"(": "x"}}})",
                     "",
                     TooLongMessage("registry.HKLM\\A: a value name")},
        LongTextCase{"registry_value",
                     {"printers", "--machine", "FILE"},
                     R"({"registry": {"HKLM\\A": {"HostName": ")" + kTooLong + R"("}}})",
                     "",
                     TooLongMessage("registry.HKLM\\A.HostName")},
        LongTextCase{"email_field",
                     {"email", "--config", "FILE"},
                     R"({"m_strSubject": ")" + kTooLong + R"("})",
                     "",
                     TooLongMessage("m_strSubject")},
        LongTextCase{"password_line",
                     {"email", "--config", "FILE", "--password-stdin"},
                     "{}",
                     kTooLong + "\n",
                     TooLongMessage("the password line of --password-stdin")},
        LongTextCase{"folder_option",
                     {"localize", "--folder", kTooLong, "--lang", "de", "Ready"},
                     "",
                     "",
                     TooLongMessage("localize: --folder")},
        LongTextCase{"lang_option",
                     {"localize", "--folder", "f", "--lang", kTooLong, "Ready"},
                     "",
                     "",
                     TooLongMessage("localize: --lang")},
        // Refused before the first text is printed.
        LongTextCase{"second_text",
                     {"localize", "--folder", "f", "--lang", "de", "Ready", kTooLong},
                     "",
                     "",
                     TooLongMessage("localize: TEXT 2")},
        LongTextCase{
            "language_code", {"update-trs", kTooLong}, "", "", TooLongMessage("update-trs: CODE")}),
    testing_support::RowName());

}  // namespace
