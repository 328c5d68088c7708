#include <gtest/gtest.h>

#include <string>

#include "smtpclient/CkString.h"
#include "smtpclient/Utf8Text.h"

namespace {

TEST(CkString, GivesWideTextBackAsUtf8) {
  CkString holder;
  EXPECT_STREQ(holder.getUtf8(), "");
  holder.setStringU(u"Gr\u00FC\u00DFe \u20AC \U0001F5A8");
  EXPECT_STREQ(holder.getUtf8(),
               "Gr\xC3\xBC\xC3\x9F"
               "e \xE2\x82\xAC \xF0\x9F\x96\xA8");
  holder.setStringU(u"next");
  EXPECT_STREQ(holder.getUtf8(), "next");
  holder.setStringU(nullptr);
  EXPECT_STREQ(holder.getUtf8(), "");
}

TEST(CkString, AppendsAndJoinsASurrogatePairSplitOverTwoAppends) {
  CkString holder;
  const char16_t high[] = {0xD83D, 0};
  const char16_t low[] = {0xDDA8, u'!', 0};
  holder.appendU(u"<");
  holder.appendU(high);
  holder.appendU(low);
  holder.appendU(nullptr);
  EXPECT_STREQ(holder.getUtf8(), "<\xF0\x9F\x96\xA8!");
}

TEST(CkString, TurnsALoneSurrogateIntoTheReplacementCharacter) {
  CkString holder;
  const char16_t lone[] = {u'a', 0xDC00, u'b', 0xD800, 0};
  holder.setStringU(lone);
  EXPECT_STREQ(holder.getUtf8(),
               "a\xEF\xBF\xBD"
               "b\xEF\xBF\xBD");
}

TEST(ClientText, ReadsUtf8OrLatin1AndNeverPassesMalformedUtf8) {
  EXPECT_EQ(smtpclient::ClientText("B\xC3\xBCro", true), "B\xC3\xBCro");
  EXPECT_EQ(smtpclient::ClientText("B\xFCro", false), "B\xC3\xBCro");
  // A stray continuation byte, a truncated sequence, an overlong NUL and a surrogate.
  EXPECT_EQ(smtpclient::ClientText("a\x80"
                                   "b\xE2\x82"
                                   "c\xC0\x80"
                                   "d\xED\xA0\x80",
                                   true),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD"
            "c\xEF\xBF\xBD\xEF\xBF\xBD"
            "d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(smtpclient::ClientText(nullptr, true), "");
}

}  // namespace
