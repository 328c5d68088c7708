/*
 * Checks the two predicates that decide whether text may serve as a mail address or as a server
 * host. Each has its own fixture and table, and both tables share one row type of text and
 * expected verdict. The refused rows mix malformed syntax with line breaks, NULs and delimiters
 * that mean something in SMTP commands, headers or URLs.
 */
#include "smtpclient/AddressSyntax.h"

#include <gtest/gtest.h>

#include <string>

namespace smtpclient {
namespace {

// The text is a std::string, not a C string, so that a row can hold a NUL and what follows it.
struct SyntaxCase {
  std::string text;
  bool accepted;
};

// PrintToString escapes control characters, so a row with CR, LF or NUL stays readable on one
// line.
void PrintTo(const SyntaxCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.text) << (c.accepted ? " accepted" : " refused");
}

class MailAddressSyntax : public testing::TestWithParam<SyntaxCase> {};

TEST_P(MailAddressSyntax, AcceptsOnlyPlainMailboxes) {
  EXPECT_EQ(IsMailAddress(GetParam().text), GetParam().accepted);
}

// The 64 and 65 letter rows sit on both sides of the limit for the part before the @; the last row
// exceeds the 63 characters of a domain label by one. The count 19 is 17 for the address, one for
// the NUL and one for the x.
INSTANTIATE_TEST_SUITE_P(
    Addresses, MailAddressSyntax,
    testing::Values(
        SyntaxCase{"alice@example.com", true},
        SyntaxCase{"first.last+tag@mail.example.co.uk", true},
        SyntaxCase{"o'brien!#$%&*=?^_`{|}~-@example.com", true},
        SyntaxCase{"printer@localhost", true}, SyntaxCase{"ops@[192.0.2.1]", true},
        SyntaxCase{"ops@[IPv6:2001:db8::1]", true},
        SyntaxCase{std::string(64, 'a') + "@example.com", true},
        // Characters that could end a command or a header.
        SyntaxCase{"alice@example.com\r\nRCPT TO:<eve@example.com>", false},
        SyntaxCase{"alice@example.com\n", false}, SyntaxCase{"alice@exa\rmple.com", false},
        SyntaxCase{std::string("alice@example.com\0x", 19), false},
        SyntaxCase{"alice@example.com>", false}, SyntaxCase{"<alice@example.com>", false},
        SyntaxCase{"Alice <alice@example.com>", false},
        SyntaxCase{"alice@example.com, eve@example.com", false},
        SyntaxCase{"alice smith@example.com", false}, SyntaxCase{"\"alice\"@example.com", false},
        // Not an address at all.
        SyntaxCase{"", false}, SyntaxCase{"alice", false}, SyntaxCase{"@example.com", false},
        SyntaxCase{"alice@", false}, SyntaxCase{"alice@@example.com", false},
        SyntaxCase{".alice@example.com", false}, SyntaxCase{"al..ice@example.com", false},
        SyntaxCase{"alice@example..com", false}, SyntaxCase{"alice@-example.com", false},
        SyntaxCase{"alice@exa_mple.com", false}, SyntaxCase{"ops@[192.0.2.999]", false},
        SyntaxCase{"ops@[::1]", false}, SyntaxCase{"j\xC3\xBCrgen@example.com", false},
        SyntaxCase{std::string(65, 'a') + "@example.com", false},
        SyntaxCase{"a@" + std::string(64, 'b') + ".com", false}));

class ServerHostSyntax : public testing::TestWithParam<SyntaxCase> {};

TEST_P(ServerHostSyntax, AcceptsOnlyAHostOrAnAddress) {
  EXPECT_EQ(IsServerHost(GetParam().text), GetParam().accepted);
}

// Hosts follow other rules than mail domains: an underscore passes, and an IPv6 address may stand
// bare or in brackets, but brackets around a name are refused. The count 21 is 16 for the host,
// the NUL and four for the text behind it.
INSTANTIATE_TEST_SUITE_P(
    Hosts, ServerHostSyntax,
    testing::Values(
        SyntaxCase{"smtp.example.com", true}, SyntaxCase{"localhost", true},
        SyntaxCase{"127.0.0.1", true}, SyntaxCase{"mail_relay.corp", true}, SyntaxCase{"::1", true},
        SyntaxCase{"[2001:db8::25]", true}, SyntaxCase{"", false},
        SyntaxCase{"smtp.example.com:25", false}, SyntaxCase{"user:secret@smtp.example.com", false},
        SyntaxCase{"smtp.example.com/evil", false}, SyntaxCase{"smtp.example.com?x", false},
        SyntaxCase{"smtp.example.com#x", false}, SyntaxCase{"smtp.example.com\r\nQUIT", false},
        SyntaxCase{std::string("smtp.example.com\0evil", 21), false},
        SyntaxCase{"smtp example.com", false}, SyntaxCase{"[smtp.example.com]", false},
        SyntaxCase{"-smtp.example.com", false}));

}  // namespace
}  // namespace smtpclient
