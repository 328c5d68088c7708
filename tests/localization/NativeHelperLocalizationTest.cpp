#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "System/Exception.h"
#include "System/String.h"
#include "interface/NativeHelper.h"
#include "tests/localization/FreshLocalization.h"
#include "tests/support/WideText.h"

namespace {

using namespace std::string_literals;
using dictionary_probe::CallsOf;
using dictionary_probe::CountOf;
using dictionary_probe::LookupReply;
using dictionary_probe::Operations;
using dictionary_probe::Script;
using NativeWrapper::NativeHelper;
using System::String;
using ::testing::ElementsAre;

class NativeHelperLocalizationTest : public localization_testing::FreshLocalization {};

TEST_F(NativeHelperLocalizationTest, GetStringBeforeInitialisingLeavesTheCallersVariable) {
  NativeHelper helper;
  const String earlier(u"Papierstau");
  for (const String& preset : {String(), String(u"Paper jam"), earlier}) {
    String locstring = preset;
    EXPECT_FALSE(helper.GetString(u"Paper jam", locstring));
    EXPECT_TRUE(String::ReferenceEquals(locstring, preset)) << ::testing::PrintToString(locstring);
  }
  EXPECT_EQ(Loads(), 1u);  // the first call made the localizer
  EXPECT_EQ(CountOf("LookupString"), 0u);
}

TEST_F(NativeHelperLocalizationTest, UpdateTRSAnswersAtOnceWithoutInitialising) {
  NativeHelper helper;
  for (const bool answer : {true, false}) {
    Script().updateTrs = answer;
    EXPECT_EQ(helper.UpdateTRS(u"de"), answer);
  }
  EXPECT_EQ(CountOf("UpdateTRS"), 2u);
  EXPECT_EQ(CountOf("LoadDictionary"), 0u);
}

TEST_F(NativeHelperLocalizationTest, ALanguageChosenThroughOneHelperServesAnother) {
  NativeHelper chooser;
  NativeHelper translator;
  ASSERT_TRUE(chooser.InitStatusMessageLocalizer(u"/languages", u"de"));
  String locstring = u"Ready";
  EXPECT_TRUE(translator.GetString(u"Ready", locstring));
  EXPECT_EQ(locstring, String(u"[de] Ready"));
  EXPECT_THAT(CallsOf("LoadDictionary").at(0).arguments, ElementsAre(u"/languages", u"de"));
}

TEST_F(NativeHelperLocalizationTest, InitialiseReturnsWhatTheDictionarySays) {
  NativeHelper helper;
  // Any byte but 0 is true, and lets the look-ups through.
  for (const std::uint8_t answer : localization_testing::kBooleanBytes) {
    Script().loadDictionary = answer;
    EXPECT_EQ(helper.InitStatusMessageLocalizer(u"/languages", u"de"), answer != 0)
        << "answer " << +answer;
    String locstring = u"Ready";
    EXPECT_EQ(helper.GetString(u"Ready", locstring), answer != 0) << "answer " << +answer;
  }
}

TEST_F(NativeHelperLocalizationTest, DisposingAnyHelperEndsTheLanguageForAll) {
  NativeHelper user;
  ASSERT_TRUE(user.InitStatusMessageLocalizer(u"/languages", u"de"));
  NativeHelper bystander;  // never localised
  bystander.Dispose();
  EXPECT_THAT(Operations(), ElementsAre("Loaded", "Construct", "LoadDictionary",
                                        "ReleaseDictionary", "Unloaded"));

  String locstring = u"Ready";
  EXPECT_FALSE(user.GetString(u"Ready", locstring));  // a new localizer, not initialised
  EXPECT_EQ(locstring, String(u"Ready"));
  EXPECT_TRUE(user.UpdateTRS(u"de"));
  EXPECT_EQ(Loads(), 2u);

  ASSERT_TRUE(user.InitStatusMessageLocalizer(u"/languages", u"de"));
  EXPECT_TRUE(user.GetString(u"Ready", locstring));
  EXPECT_EQ(locstring, String(u"[de] Ready"));
  EXPECT_EQ(Loads(), 2u);
}

TEST_F(NativeHelperLocalizationTest, DisposeReleasesOnlyWhatALocalisationCallMade) {
  NativeHelper helper;
  helper.Dispose();
  helper.Dispose();
  EXPECT_TRUE(win32::Loader().Calls().empty());
  EXPECT_TRUE(Operations().empty());

  // A disposed helper stays usable; its next disposal ends the new localizer, once.
  EXPECT_TRUE(helper.UpdateTRS(u"de"));
  helper.Dispose();
  helper.Dispose();
  EXPECT_EQ(Loads(), 1u);
  EXPECT_EQ(Frees(), 1u);
  EXPECT_EQ(CountOf("ReleaseDictionary"), 1u);
  EXPECT_EQ(CountOf("Unloaded"), 1u);
}

TEST_F(NativeHelperLocalizationTest, ASecondInitialisationSwitchesTheLanguageWithoutUnloading) {
  NativeHelper helper;
  ASSERT_TRUE(helper.InitStatusMessageLocalizer(u"/languages", u"de"));
  ASSERT_TRUE(helper.InitStatusMessageLocalizer(u"/languages", u"fr"));
  String locstring;
  EXPECT_TRUE(helper.GetString(u"Ready", locstring));
  EXPECT_EQ(locstring, String(u"[fr] Ready"));

  Script().loadDictionary = false;
  EXPECT_FALSE(helper.InitStatusMessageLocalizer(u"/languages", u"xx"));
  EXPECT_FALSE(helper.GetString(u"Ready", locstring));
  EXPECT_EQ(locstring, String(u"[fr] Ready"));

  Script().loadDictionary = true;
  ASSERT_TRUE(helper.InitStatusMessageLocalizer(u"/languages", u"de"));
  EXPECT_TRUE(helper.GetString(u"Ready", locstring));
  EXPECT_EQ(locstring, String(u"[de] Ready"));
  EXPECT_EQ(Loads(), 1u);
  EXPECT_EQ(CountOf("Unloaded"), 0u);
}

TEST_F(NativeHelperLocalizationTest, NoTranslationLeavesTheCallersVariable) {
  NativeHelper helper;
  ASSERT_TRUE(helper.InitStatusMessageLocalizer(u"/languages", u"de"));
  // An empty text that the dictionary calls found, and a text that it calls
  // not found: neither reaches the caller.
  for (const LookupReply& reply :
       {LookupReply{u""s, true, {}}, LookupReply{u"Bereit"s, false, {}}}) {
    Script().lookup = reply;
    String locstring = u"Ready";
    EXPECT_FALSE(helper.GetString(u"Ready", locstring));
    EXPECT_EQ(locstring, String(u"Ready"));
  }
}

TEST_F(NativeHelperLocalizationTest, AHelperDroppedWithoutDisposeReleasesNothing) {
  {
    NativeHelper dropped;
    ASSERT_TRUE(dropped.InitStatusMessageLocalizer(u"/languages", u"de"));
  }
  String locstring;
  EXPECT_TRUE(NativeHelper().GetString(u"Ready", locstring));
  EXPECT_EQ(locstring, String(u"[de] Ready"));
  EXPECT_EQ(Frees(), 0u);
  EXPECT_EQ(CountOf("ReleaseDictionary"), 0u);
}

TEST_F(NativeHelperLocalizationTest, TextsReachTheDictionaryUpToAnEmbeddedNul) {
  NativeHelper helper;
  ASSERT_TRUE(helper.InitStatusMessageLocalizer(u"/languages\0/elsewhere"s, u"de\0fr"s));
  String locstring;
  EXPECT_TRUE(helper.GetString(u"Ready\0 or not"s, locstring));
  EXPECT_TRUE(helper.UpdateTRS(u"de\0fr"s));
  EXPECT_THAT(CallsOf("LoadDictionary").at(0).arguments, ElementsAre(u"/languages", u"de"));
  EXPECT_THAT(CallsOf("LookupString").at(0).arguments, ElementsAre(u"Ready"));
  EXPECT_THAT(CallsOf("UpdateTRS").at(0).arguments, ElementsAre(u"de"));
}

TEST_F(NativeHelperLocalizationTest, ANullArgumentThrowsBeforeAnythingIsLoaded) {
  NativeHelper helper;
  String locstring = u"kept";
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"InitStatusMessageLocalizer(null, code)",
       [&] { helper.InitStatusMessageLocalizer(String(), u"de"); }},
      {"InitStatusMessageLocalizer(folder, null)",
       [&] { helper.InitStatusMessageLocalizer(u"/languages", String()); }},
      {"GetString(null, variable)", [&] { helper.GetString(String(), locstring); }},
      {"UpdateTRS(null)", [&] { helper.UpdateTRS(String()); }},
  };
  for (const auto& [what, call] : calls) {
    EXPECT_THROW(call(), System::NullReferenceException) << what;
  }
  EXPECT_EQ(locstring, String(u"kept"));
  EXPECT_TRUE(win32::Loader().Calls().empty());
  EXPECT_TRUE(Operations().empty());
}

}  // namespace
