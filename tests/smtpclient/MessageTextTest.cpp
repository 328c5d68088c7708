#include "smtpclient/MessageText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "smtpclient/HeaderText.h"
#include "smtpclient/Utf8Text.h"

namespace smtpclient {
namespace {

using testing::ElementsAre;

std::string FromBase64(const std::string& text) {
  std::string bytes(text.size(), '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
  EXPECT_GE(length, 0) << text;
  const std::size_t padding = text.size() - text.find_last_not_of('=') - 1;
  bytes.resize(static_cast<std::size_t>(std::max(length, 0)) - padding);
  return bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the text does not end with CRLF";
  return lines;
}

// Decodes one encoded word; the test fails unless it is one.
std::string DecodeWord(const std::string& word) {
  EXPECT_THAT(word, testing::MatchesRegex("=\\?utf-8\\?B\\?[A-Za-z0-9+/=]+\\?="));
  EXPECT_LE(word.size(), 75u) << word;
  constexpr std::size_t kPrefix = sizeof "=?utf-8?B?" - 1;
  return word.size() > kPrefix + 2 ? FromBase64(word.substr(kPrefix, word.size() - kPrefix - 2))
                                   : std::string();
}

// Text with one-, two-, three- and four-byte characters, long enough for
// several words.
const std::string kMixedText =
    "Drucker \xC2\xAB"
    "B\xC3\xBCro 3\xC2\xBB ist offline \xE2\x80\x93 "
    "\xE6\x89\x93\xE5\x8D\xB0\xE6\x9C\xBA \xF0\x9F\x96\xA8 \xCE\xB1\xCE\xB2\xCE\xB3 "
    "und noch etwas mehr Text, damit es mehrere W\xC3\xB6rter werden";

TEST(EncodedWords, SpellTheTextInWordsOfWholeCharacters) {
  const HeaderTokens words = EncodedWords(kMixedText);
  ASSERT_GT(words.size(), 2u);
  std::string joined;
  for (const std::string& word : words) {
    const std::string decoded = DecodeWord(word);
    EXPECT_EQ(SanitizedUtf8(decoded), decoded) << "a character split between words: " << word;
    joined += decoded;
  }
  EXPECT_EQ(joined, kMixedText);
}

struct UnstructuredCase {
  std::string text;
  bool encoded;
};

void PrintTo(const UnstructuredCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.text) << (c.encoded ? " encoded" : " plain");
}

class Unstructured : public testing::TestWithParam<UnstructuredCase> {};

TEST_P(Unstructured, StaysPlainOnlyWhenItReadsTheSame) {
  const HeaderTokens tokens = UnstructuredText(GetParam().text, "Subject");
  if (!GetParam().encoded) {
    EXPECT_THAT(tokens, ElementsAre(GetParam().text));
    return;
  }
  std::string decoded;
  for (const std::string& word : tokens) {
    decoded += DecodeWord(word);
  }
  EXPECT_EQ(decoded, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Subjects, Unstructured,
    testing::Values(UnstructuredCase{"Printer offline: Office 3", false},
                    UnstructuredCase{"Gr\xC3\xBC\xC3\x9F"
                                     "e",
                                     true},
                    UnstructuredCase{"Hello\r\nBcc: eve@example.com", true},
                    UnstructuredCase{"Hello\nBcc: eve@example.com", true},
                    UnstructuredCase{"tab\there", true},
                    UnstructuredCase{"looks =?utf-8?B?ZW5jb2RlZA==?= but is not", true},
                    UnstructuredCase{" leading blank", true}, UnstructuredCase{"two  blanks", true},
                    UnstructuredCase{std::string(80, 'x'), true}));

TEST(Unstructured, EmptyTextHasNoTokens) {
  EXPECT_TRUE(UnstructuredText("", "Subject").empty());
}

TEST(Phrase, IsAtomsAQuotedStringOrEncodedWords) {
  EXPECT_THAT(Phrase("Velloway"), ElementsAre("Velloway"));
  EXPECT_THAT(Phrase("Front Desk"), ElementsAre("Front", "Desk"));
  EXPECT_THAT(Phrase("Smith, J. <admin>"), ElementsAre("\"Smith, J. <admin>\""));
  EXPECT_THAT(Phrase("say \"hi\" \\o/"), ElementsAre("\"say \\\"hi\\\" \\\\o/\""));
  EXPECT_TRUE(Phrase("").empty());
  for (const std::string name : {"J\xC3\xBCrgen", "x\r\nBcc: eve@example.com", "a\"b\nc"}) {
    std::string decoded;
    for (const std::string& word : Phrase(name)) {
      decoded += DecodeWord(word);
    }
    EXPECT_EQ(decoded, name);
  }
}

TEST(HeaderField, FoldsBetweenTokensWithinTheLineLimit) {
  const HeaderTokens words = EncodedWords(kMixedText);
  const std::string field = HeaderField("Subject", words);
  const std::vector<std::string> lines = Lines(field);
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Subject: ", 0), 0u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 76u) << lines[i];
    if (i > 0) {
      EXPECT_EQ(lines[i][0], ' ') << "a continuation line must begin with a blank";
    }
  }
  // Unfolding gives the tokens joined by blanks.
  std::string unfolded = field.substr(0, field.size() - 2);
  for (std::size_t at; (at = unfolded.find("\r\n")) != std::string::npos;) {
    unfolded.erase(at, 2);
  }
  std::string joined = "Subject:";
  for (const std::string& word : words) {
    joined += " " + word;
  }
  EXPECT_EQ(unfolded, joined);
}

MessageContent HostileContent() {
  MessageContent content;
  content.fromName = "Velloway\r\nBcc: eve@example.com";
  content.fromAddress = "sender@example.com";
  content.subject = "Status\r\nBcc: eve@example.com\r\n\r\nforged body";
  content.to = {{"", "alice@example.com"}, {"Bob\nX-Evil: 1", "bob@example.org"}};
  content.htmlBody = "<p>first</p>\n.\n..dots\r\n.\rend \xE2\x82\xAC";
  return content;
}

TEST(RenderMessage, KeepsEveryTextInsideItsOwnHeaderAndIn7Bit) {
  const std::string message =
      RenderMessage(HostileContent(), {"Thu, 01 Jan 1970 00:00:00 +0000", "<id@example.com>"});
  const std::size_t blank = message.find("\r\n\r\n");
  ASSERT_NE(blank, std::string::npos);
  std::vector<std::string> names;
  for (const std::string& line : Lines(message.substr(0, blank + 2))) {
    ASSERT_FALSE(line.empty());
    EXPECT_LE(line.size(), 76u) << line;
    if (line[0] != ' ') {
      names.push_back(line.substr(0, line.find(':')));
    }
  }
  EXPECT_THAT(names, ElementsAre("From", "To", "Subject", "Date", "Message-ID", "MIME-Version",
                                 "Content-Type", "Content-Transfer-Encoding"));
  for (const char c : message) {
    ASSERT_TRUE(c > 0 && c < 0x7F) << "a byte outside printable 7-bit text: " << int(c);
  }
  for (const std::string& line : Lines(message)) {
    EXPECT_NE(line.rfind('.', 0), 0u) << "a line begins with a dot: " << line;
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  }
}

TEST(RenderMessage, WritesTheHeadersAndTheBodyInBase64) {
  MessageContent content;
  content.fromName = "Velloway";
  content.fromAddress = "bob@example.org";
  content.subject = "Printer offline";
  content.to = {{"", "alice@example.com"}, {"", "bob@example.org"}};
  content.htmlBody = std::string(100, 'x') + "\n<p>\r\n.</p>\r";
  const std::string message =
      RenderMessage(content, {"Thu, 01 Jan 1970 00:00:00 +0000", "<id@example.org>"});
  const std::size_t blank = message.find("\r\n\r\n");
  ASSERT_NE(blank, std::string::npos);
  EXPECT_EQ(message.substr(0, blank + 4),
            "From: Velloway <bob@example.org>\r\n"
            "To: alice@example.com, bob@example.org\r\n"
            "Subject: Printer offline\r\n"
            "Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"
            "Message-ID: <id@example.org>\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: text/html; charset=utf-8\r\n"
            "Content-Transfer-Encoding: base64\r\n"
            "\r\n");
  std::string base64;
  for (const std::string& line : Lines(message.substr(blank + 4))) {
    EXPECT_LE(line.size(), 76u);
    base64 += line;
  }
  // The body in its canonical form: every line break CRLF.
  EXPECT_EQ(FromBase64(base64), std::string(100, 'x') + "\r\n<p>\r\n.</p>\r\n");
}

TEST(MessageDate, UsesEnglishNamesAndTheLocalOffset) {
  const char* const savedZone = std::getenv("TZ");
  const std::string saved = savedZone ? savedZone : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(MessageDate(0), "Thu, 01 Jan 1970 00:00:00 +0000");
  setenv("TZ", "EST5", 1);
  tzset();
  EXPECT_EQ(MessageDate(951782400), "Mon, 28 Feb 2000 19:00:00 -0500");
  setenv("TZ", "<+0530>-5:30", 1);
  tzset();
  EXPECT_EQ(MessageDate(0), "Thu, 01 Jan 1970 05:30:00 +0530");
  if (savedZone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(NewMessageStamp, GivesAUniqueIdInTheSendersDomain) {
  const MessageStamp first = NewMessageStamp("bob@example.org");
  const MessageStamp second = NewMessageStamp("bob@example.org");
  EXPECT_THAT(first.messageId, testing::MatchesRegex("<[0-9a-f]{32}@example\\.org>"));
  EXPECT_NE(first.messageId, second.messageId);
  EXPECT_FALSE(first.date.empty());
}

}  // namespace
}  // namespace smtpclient
