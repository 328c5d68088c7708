/*
 * Pins down how String behaves as a value: null differs from empty, the length and not a
 * terminator decides where text ends, and reading through null or outside the text throws.
 * Equality runs as a table of pairs through one parameterized test, while identity of the
 * underlying text is tested separately.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "System/Exception.h"
#include "System/String.h"
#include "tests/support/RowName.h"
#include "tests/support/WideText.h"

namespace {

using System::String;

// The explicit length of 5 keeps what follows the NUL; without it the constructor would stop there
// and hold just "ab".
const std::u16string kWithNul(u"ab\0cd", 5);

TEST(StringTest, NullIsNotEmpty) {
  const String null;
  EXPECT_TRUE(null == nullptr);
  EXPECT_TRUE(String(nullptr) == nullptr);
  // The cast gives the null the type of a character pointer, so the pointer form is covered
  // besides the bare nullptr above.
  EXPECT_TRUE(String(static_cast<const char16_t*>(nullptr)) == nullptr);
  EXPECT_FALSE(String::Empty == nullptr);
  EXPECT_FALSE(String(u"") == nullptr);
  EXPECT_FALSE(null == String::Empty);
  EXPECT_EQ(String::Empty.Length(), 0);
}

TEST(StringTest, EmbeddedNulIsAnOrdinaryCharacter) {
  const String text(kWithNul);
  EXPECT_EQ(text.Length(), 5);
  EXPECT_EQ(text[2], u'\0');
  EXPECT_EQ(text[4], u'd');
  EXPECT_EQ(text.View(), kWithNul);
}

TEST(StringTest, PointerConstructorReadsUpToTheFirstNul) {
  EXPECT_EQ(String(kWithNul.c_str()).View(), u"ab");
}

TEST(StringTest, ReadingThroughNullThrowsNullReferenceException) {
  const String null;
  EXPECT_THROW(null.Length(), System::NullReferenceException);
  EXPECT_THROW(null.View(), System::NullReferenceException);
  EXPECT_THROW(null[0], System::NullReferenceException);
}

TEST(StringTest, IndexOutsideTheTextThrowsIndexOutOfRangeException) {
  const String text(u"abc");
  // The last valid index is 2. Index 3, where a C string would have its terminator, has to throw
  // as well.
  for (const int index : {-1, 3, INT_MAX, INT_MIN}) {
    EXPECT_THROW(text[index], System::IndexOutOfRangeException) << "index " << index;
  }
  EXPECT_THROW(String::Empty[0], System::IndexOutOfRangeException);
  EXPECT_EQ(text[0], u'a');
  EXPECT_EQ(text[2], u'c');
}

struct EqualityCase {
  const char* name;
  String a;
  String b;
  bool equal;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to show a row's name
// instead of the bytes of the struct.
void PrintTo(const EqualityCase& row, std::ostream* out) {
  *out << row.name;
}

class StringEqualityTest : public testing::TestWithParam<EqualityCase> {};

TEST_P(StringEqualityTest, ComparesByValue) {
  const EqualityCase& c = GetParam();
  EXPECT_EQ(c.a == c.b, c.equal) << testing::PrintToString(c.a) << " vs "
                                 << testing::PrintToString(c.b);
  EXPECT_EQ(c.b == c.a, c.equal) << "the comparison is symmetric";
}

// In TextBehindNul five characters meet two: a comparison that stopped at the NUL would call them
// equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringEqualityTest,
    testing::Values(EqualityCase{"BothNull", String(), String(), true},
                    EqualityCase{"NullAndEmpty", String(), String::Empty, false},
                    EqualityCase{"NullAndText", String(), String(u"a"), false},
                    EqualityCase{"EmptyAndNewEmpty", String::Empty, String(u""), true},
                    EqualityCase{"SameTextApart", String(u"abc"), String(u"abc"), true},
                    EqualityCase{"CaseDiffers", String(u"abc"), String(u"abC"), false},
                    EqualityCase{"PrefixOnly", String(u"ab"), String(u"abc"), false},
                    EqualityCase{"TextBehindNul", String(kWithNul), String(u"ab"), false},
                    EqualityCase{"BothWithNul", String(kWithNul), String(kWithNul), true}),
    testing_support::RowName());

TEST(StringTest, ReferenceEqualsTellsSharedTextFromEqualText) {
  const String original(u"text");
  const String copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_TRUE(String::ReferenceEquals(original, copy));
  EXPECT_EQ(copy.View().data(), original.View().data()) << "copies share the text";
  // Built separately from the same characters, this String is equal by value but not by reference.
  // Two nulls, below, do count as the same reference.
  EXPECT_FALSE(String::ReferenceEquals(original, String(u"text")));
  EXPECT_TRUE(String::ReferenceEquals(String(), String()));
  EXPECT_FALSE(String::ReferenceEquals(String(), String::Empty));
}

TEST(StringTest, EmptyIsOneSharedInstance) {
  const String empty = String::Empty;
  EXPECT_TRUE(String::ReferenceEquals(empty, String::Empty));
}

}  // namespace
