#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "System/Exception.h"
#include "System/Text/Encoding.h"
#include "tests/support/RowName.h"
#include "tests/support/WideText.h"

namespace {

using System::Byte;
using System::String;
using System::Text::Encoding;

// One row of an encoding table: bytes on one side, UTF-16 on the other.
struct EncodingCase {
  const char* name;
  const Encoding* encoding;
  std::vector<Byte> bytes;
  std::u16string text;
};

// Printed by its name, which keeps the test list readable.
void PrintTo(const EncodingCase& row, std::ostream* out) {
  *out << row.name;
}

String Decode(const Encoding& encoding, const std::vector<Byte>& bytes) {
  return encoding.GetString(bytes.data(), static_cast<int>(bytes.size()));
}

const Encoding* const kUnicode = Encoding::Unicode;
const Encoding* const kUtf8 = Encoding::UTF8;

// UTF-16LE decoding as the runtime's decoder with its replacement fallback
// does it: every unit that is not part of a valid surrogate pair, and a lone
// trailing byte, becomes one U+FFFD; nothing else is changed or dropped.
const EncodingCase kUnicodeDecoding[] = {
    {"NoBytes", kUnicode, {}, u""},
    {"Ascii", kUnicode, {0x41, 0x00, 0x62, 0x00}, u"Ab"},
    {"LittleEndian", kUnicode, {0xAC, 0x20}, u"\u20AC"},
    {"EmbeddedNul", kUnicode, {0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, std::u16string(u"A\0B", 3)},
    {"ByteOrderMarkIsKept", kUnicode, {0xFF, 0xFE, 0x41, 0x00}, u"\uFEFFA"},
    {"NoncharacterIsKept", kUnicode, {0xFF, 0xFF}, u"\uFFFF"},
    {"SurrogatePair", kUnicode, {0x3D, 0xD8, 0x00, 0xDE}, u"\U0001F600"},
    {"HighSurrogateAtTheEnd", kUnicode, {0x41, 0x00, 0x3D, 0xD8}, u"A\uFFFD"},
    {"HighSurrogateBeforeALetter", kUnicode, {0x3D, 0xD8, 0x41, 0x00}, u"\uFFFDA"},
    {"HighSurrogateBeforeAPair",
     kUnicode,
     {0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE},
     u"\uFFFD\U0001F600"},
    {"LoneLowSurrogate", kUnicode, {0x00, 0xDE, 0x41, 0x00}, u"\uFFFDA"},
    {"PairInTheWrongOrder", kUnicode, {0x00, 0xDE, 0x3D, 0xD8}, u"\uFFFD\uFFFD"},
    {"OneByte", kUnicode, {0x41}, u"\uFFFD"},
    {"OddTrailingByte", kUnicode, {0x41, 0x00, 0x42}, u"A\uFFFD"},
    {"HighSurrogateThenOddByte", kUnicode, {0x3D, 0xD8, 0x41}, u"\uFFFD\uFFFD"},
    {"PairThenOddByte", kUnicode, {0x3D, 0xD8, 0x00, 0xDE, 0x00}, u"\U0001F600\uFFFD"},
};

// UTF-8 decoding replaces each maximal subpart of an ill-formed sequence with
// one U+FFFD: the longest start of a valid sequence becomes one replacement,
// and the byte that broke it is decoded afresh.
const EncodingCase kUtf8Decoding[] = {
    {"NoBytes", kUtf8, {}, u""},
    {"Ascii", kUtf8, {0x41, 0x62}, u"Ab"},
    {"EmbeddedNul", kUtf8, {0x41, 0x00, 0x42}, std::u16string(u"A\0B", 3)},
    {"TwoBytes", kUtf8, {0xC3, 0xA9}, u"\u00E9"},
    {"ThreeBytes", kUtf8, {0xE2, 0x82, 0xAC}, u"\u20AC"},
    {"FourBytesBecomeAPair", kUtf8, {0xF0, 0x9F, 0x98, 0x80}, u"\U0001F600"},
    {"HighestScalarValue", kUtf8, {0xF4, 0x8F, 0xBF, 0xBF}, u"\U0010FFFF"},
    {"ByteOrderMarkIsKept", kUtf8, {0xEF, 0xBB, 0xBF, 0x41}, u"\uFEFFA"},
    {"LoneContinuationByte", kUtf8, {0x80}, u"\uFFFD"},
    {"TwoContinuationBytes", kUtf8, {0x80, 0xBF}, u"\uFFFD\uFFFD"},
    {"OverlongTwoBytes", kUtf8, {0xC0, 0x80}, u"\uFFFD\uFFFD"},
    {"OverlongC1", kUtf8, {0xC1, 0xBF}, u"\uFFFD\uFFFD"},
    {"OverlongThreeBytes", kUtf8, {0xE0, 0x80, 0x80}, u"\uFFFD\uFFFD\uFFFD"},
    {"OverlongFourBytes", kUtf8, {0xF0, 0x80, 0x80, 0x80}, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"EncodedSurrogate", kUtf8, {0xED, 0xA0, 0x80}, u"\uFFFD\uFFFD\uFFFD"},
    {"AboveTheHighestScalarValue", kUtf8, {0xF4, 0x90, 0x80, 0x80}, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadByteF5", kUtf8, {0xF5, 0x80}, u"\uFFFD\uFFFD"},
    {"LeadByteFF", kUtf8, {0xFF, 0x41}, u"\uFFFDA"},
    {"TruncatedAtTheEnd", kUtf8, {0x41, 0xF0, 0x9F, 0x98}, u"A\uFFFD"},
    {"TruncatedByALetter", kUtf8, {0xE2, 0x82, 0x41}, u"\uFFFDA"},
    {"TruncatedByALeadByte", kUtf8, {0xE2, 0xC3, 0xA9}, u"\uFFFD\u00E9"},
    {"MixedMaximalSubparts",
     kUtf8,
     {0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64},
     u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
};

// Encoding replaces every unpaired surrogate with U+FFFD, as the runtime's
// replacement fallback does; valid text comes out unchanged.
const EncodingCase kUnicodeEncoding[] = {
    {"Empty", kUnicode, {}, u""},
    {"Ascii", kUnicode, {0x41, 0x00, 0x62, 0x00}, u"Ab"},
    {"EmbeddedNul", kUnicode, {0x41, 0x00, 0x00, 0x00}, std::u16string(u"A\0", 2)},
    {"SurrogatePair", kUnicode, {0x3D, 0xD8, 0x00, 0xDE}, u"\U0001F600"},
    {"LoneHighSurrogate",
     kUnicode,
     {0xFD, 0xFF, 0x41, 0x00},
     u"\xD83D"
     u"A"},
    {"LoneLowSurrogate", kUnicode, {0xFD, 0xFF}, u"\xDE00"},
};

const EncodingCase kUtf8Encoding[] = {
    {"Empty", kUtf8, {}, u""},
    {"Ascii", kUtf8, {0x41, 0x62}, u"Ab"},
    {"EmbeddedNul", kUtf8, {0x41, 0x00}, std::u16string(u"A\0", 2)},
    {"TwoBytes", kUtf8, {0xDF, 0xBF}, u"\u07FF"},
    {"ThreeBytes", kUtf8, {0xE0, 0xA0, 0x80}, u"\u0800"},
    {"PairBecomesFourBytes", kUtf8, {0xF0, 0x9F, 0x98, 0x80}, u"\U0001F600"},
    {"LoneHighSurrogate",
     kUtf8,
     {0xEF, 0xBF, 0xBD, 0x41},
     u"\xD83D"
     u"A"},
    {"HighSurrogateAtTheEnd", kUtf8, {0x41, 0xEF, 0xBF, 0xBD}, u"A\xD83D"},
    {"LoneLowSurrogate", kUtf8, {0xEF, 0xBF, 0xBD}, u"\xDE00"},
    {"PairInTheWrongOrder", kUtf8, {0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD}, u"\xDE00\xD83D"},
};

class DecodeTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(DecodeTest, GetString) {
  const String decoded = Decode(*GetParam().encoding, GetParam().bytes);
  ASSERT_FALSE(decoded == nullptr);
  EXPECT_EQ(std::u16string(decoded.View()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Unicode, DecodeTest, testing::ValuesIn(kUnicodeDecoding),
                         testing_support::RowName());
INSTANTIATE_TEST_SUITE_P(UTF8, DecodeTest, testing::ValuesIn(kUtf8Decoding),
                         testing_support::RowName());

class EncodeTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodeTest, GetBytes) {
  EXPECT_EQ(GetParam().encoding->GetBytes(String(GetParam().text)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Unicode, EncodeTest, testing::ValuesIn(kUnicodeEncoding),
                         testing_support::RowName());
INSTANTIATE_TEST_SUITE_P(UTF8, EncodeTest, testing::ValuesIn(kUtf8Encoding),
                         testing_support::RowName());

// Every Unicode scalar value once, in order, as UTF-16.
std::u16string AllScalarValues() {
  std::u16string text;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) {
      continue;
    }
    if (c < 0x10000) {
      text.push_back(static_cast<char16_t>(c));
    } else {
      text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return text;
}

struct RoundTripCase {
  const char* name;
  const Encoding* encoding;
  std::size_t bytesOfAllScalarValues;
};

void PrintTo(const RoundTripCase& row, std::ostream* out) {
  *out << row.name;
}

class EncodingTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(EncodingTest, EveryScalarValueRoundTrips) {
  const std::u16string text = AllScalarValues();
  const std::vector<Byte> bytes = GetParam().encoding->GetBytes(String(text));
  ASSERT_EQ(bytes.size(), GetParam().bytesOfAllScalarValues);
  EXPECT_TRUE(Decode(*GetParam().encoding, bytes).View() == text);
}

TEST_P(EncodingTest, NoBytesGiveTheEmptyStringNotNull) {
  const String decoded = GetParam().encoding->GetString(nullptr, 0);
  ASSERT_FALSE(decoded == nullptr);
  EXPECT_EQ(decoded.Length(), 0);
}

TEST_P(EncodingTest, BadArgumentsThrowAsTheRuntimeDoes) {
  const Encoding& encoding = *GetParam().encoding;
  const Byte bytes[] = {0x41, 0x00};
  EXPECT_THROW(encoding.GetString(nullptr, 2), System::NullReferenceException);
  EXPECT_THROW(encoding.GetString(bytes, -1), System::ArgumentOutOfRangeException);
  EXPECT_THROW(encoding.GetBytes(String()), System::NullReferenceException);
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingTest,
                         testing::Values(
                             // 1112064 scalar values, 1048576 of them above U+FFFF: two units each.
                             RoundTripCase{"Unicode", kUnicode, (1112064 + 1048576) * 2},
                             // 128 of one byte, 1920 of two, 61440 of three and 1048576 of four.
                             RoundTripCase{"UTF8", kUtf8,
                                           128 + 1920 * 2 + 61440 * 3 + 1048576 * 4}),
                         testing_support::RowName());

}  // namespace
