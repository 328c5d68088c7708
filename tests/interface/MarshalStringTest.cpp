#include <gtest/gtest.h>

#include "System/Exception.h"
#include "interface/MarshalString.h"
#include "tests/support/WideText.h"

namespace {

using NativeWrapper::marshalString;

TEST(MarshalStringToWide, KeepsEveryCodeUnit) {
  const std::u16string text = std::u16string(u"a\0b", 3) + u"\xD800 \U0001F5A8";
  EXPECT_EQ(marshalString(System::String(text)), text);
  EXPECT_EQ(marshalString(System::String::Empty), u"");
}

TEST(MarshalStringToWide, NullThrows) {
  EXPECT_THROW(marshalString(System::String()), System::NullReferenceException);
}

TEST(MarshalStringToManaged, EmptyGivesTheEmptyString) {
  const System::String managed = marshalString(std::u16string());
  EXPECT_FALSE(managed == nullptr);
  EXPECT_TRUE(System::String::ReferenceEquals(managed, System::String::Empty));
}

TEST(MarshalStringToManaged, TakesTheWholeLengthAndDecodesAsUnicode) {
  const std::u16string withNul(u"port\0tail", 9);
  EXPECT_EQ(marshalString(withNul).View(), withNul);
  EXPECT_EQ(marshalString(std::u16string(u"Caf\u00E9 \U0001F5A8")).View(), u"Caf\u00E9 \U0001F5A8");
  // Unpaired surrogates are replaced by the decoder.
  EXPECT_EQ(marshalString(std::u16string(u"a\xD800")).View(), u"a\uFFFD");
  EXPECT_EQ(marshalString(std::u16string(u"\xDC00z")).View(), u"\uFFFDz");
}

}  // namespace
