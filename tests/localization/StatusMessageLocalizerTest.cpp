#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/localization/FreshLocalization.h"
#include "tests/support/WideText.h"

namespace {

using namespace std::string_literals;
using dictionary_probe::CallsOf;
using dictionary_probe::CountOf;
using dictionary_probe::LookupReply;
using dictionary_probe::Operations;
using dictionary_probe::Script;
using NativeWrapper::StatusMessageLocalizer;
using ::testing::ElementsAre;
using win32::LoaderCall;

class StatusMessageLocalizerTest : public localization_testing::FreshLocalization {};

TEST_F(StatusMessageLocalizerTest, InstanceMakesOneObjectAndLoadsTheLibraryOnce) {
  StatusMessageLocalizer* const first = StatusMessageLocalizer::Instance();
  StatusMessageLocalizer* const second = StatusMessageLocalizer::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);

  const std::vector<win32::LoaderCallRecord> calls = win32::Loader().Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].call == LoaderCall::LoadLibraryW &&
              calls[0].libraryName == u"StatusMessage.dll" && calls[0].succeeded);
  EXPECT_TRUE(calls[1].call == LoaderCall::GetProcAddress && calls[1].procName == "UpdateTRS" &&
              calls[1].module == calls[0].module);
  EXPECT_TRUE(calls[2].call == LoaderCall::GetProcAddress &&
              calls[2].procName == "StatusMessageDictionaryConstruct" &&
              calls[2].module == calls[0].module);
  EXPECT_THAT(Operations(), ElementsAre("Loaded", "Construct"));
}

TEST_F(StatusMessageLocalizerTest, DestroyReleasesTheDictionaryAndThenUnloadsTheLibrary) {
  ASSERT_TRUE(StatusMessageLocalizer::Instance()->Initialize(u"/languages", u"de"));
  StatusMessageLocalizer::Destroy();

  EXPECT_THAT(Operations(), ElementsAre("Loaded", "Construct", "LoadDictionary",
                                        "ReleaseDictionary", "Unloaded"));
  const std::vector<win32::LoaderCallRecord> calls = win32::Loader().Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_TRUE(calls.back().call == LoaderCall::FreeLibrary &&
              calls.back().module == calls.front().module && calls.back().succeeded);
  EXPECT_EQ(Frees(), 1u);
}

TEST_F(StatusMessageLocalizerTest, DestroyWithoutAnObjectDoesNothing) {
  StatusMessageLocalizer::Destroy();
  StatusMessageLocalizer::Destroy();
  EXPECT_TRUE(win32::Loader().Calls().empty());
  EXPECT_TRUE(Operations().empty());

  StatusMessageLocalizer::Instance();
  StatusMessageLocalizer::Destroy();
  StatusMessageLocalizer::Destroy();
  EXPECT_EQ(Loads(), 1u);
  EXPECT_EQ(Frees(), 1u);
  EXPECT_EQ(CountOf("ReleaseDictionary"), 1u);
}

TEST_F(StatusMessageLocalizerTest, AnObjectMadeAfterDestroyLoadsAgainAndStartsUninitialised) {
  ASSERT_TRUE(StatusMessageLocalizer::Instance()->Initialize(u"/languages", u"de"));
  StatusMessageLocalizer::Destroy();
  dictionary_probe::Reset();

  StatusMessageLocalizer* const localizer = StatusMessageLocalizer::Instance();
  EXPECT_EQ(Loads(), 2u);
  std::u16string localized = u"kept";
  EXPECT_FALSE(localizer->GetString(u"Ready", localized));
  EXPECT_EQ(localized, u"kept");
  EXPECT_TRUE(localizer->UpdateTRS(u"de"));
  EXPECT_THAT(Operations(), ElementsAre("Loaded", "Construct", "UpdateTRS"));
}

TEST_F(StatusMessageLocalizerTest, InitializeHandsTheFolderAndThenTheCodeUpToANul) {
  StatusMessageLocalizer* const localizer = StatusMessageLocalizer::Instance();
  EXPECT_TRUE(localizer->Initialize(u"/languages", u"de"));
  EXPECT_TRUE(localizer->Initialize(u"/other\0ignored"s, u"fr\0ignored"s));

  const std::vector<dictionary_probe::Call> loads = CallsOf("LoadDictionary");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_THAT(loads[0].arguments, ElementsAre(u"/languages", u"de"));
  EXPECT_THAT(loads[1].arguments, ElementsAre(u"/other", u"fr"));
}

TEST_F(StatusMessageLocalizerTest, AFailedInitializeLeavesItUninitialisedWithoutReloading) {
  StatusMessageLocalizer* const localizer = StatusMessageLocalizer::Instance();
  ASSERT_TRUE(localizer->Initialize(u"/languages", u"de"));
  std::u16string localized;
  ASSERT_TRUE(localizer->GetString(u"Ready", localized));

  Script().loadDictionary = false;
  EXPECT_FALSE(localizer->Initialize(u"/languages", u"xx"));
  localized = u"kept";
  EXPECT_FALSE(localizer->GetString(u"Ready", localized));
  EXPECT_EQ(localized, u"kept");
  EXPECT_EQ(CountOf("LookupString"), 1u);

  Script().loadDictionary = true;
  EXPECT_TRUE(localizer->Initialize(u"/languages", u"fr"));
  EXPECT_TRUE(localizer->GetString(u"Ready", localized));
  EXPECT_EQ(localized, u"[fr] Ready");
  EXPECT_EQ(Loads(), 1u);
  EXPECT_EQ(CountOf("Construct"), 1u);
}

TEST_F(StatusMessageLocalizerTest, GetStringBeforeInitializeAsksNothing) {
  std::u16string localized = u"kept";
  EXPECT_FALSE(StatusMessageLocalizer::Instance()->GetString(u"Ready", localized));
  EXPECT_EQ(localized, u"kept");
  EXPECT_EQ(CountOf("LookupString"), 0u);
}

struct LookupCase {
  const char* what;
  LookupReply reply;
  bool result;
  std::u16string localized;
};

TEST_F(StatusMessageLocalizerTest, GetStringTakesTheBufferUpToItsFirstNul) {
  const std::u16string longest(4095, u'x');
  const std::u16string full(4096, u'y');
  // Each reply by its type's name: with the braces alone, GCC 12 at -O3 takes
  // the table's strings for uninitialised.
  const LookupCase cases[] = {
      {"text and true", LookupReply{u"Bereit"s, true, {}}, true, u"Bereit"},
      {"text and false", LookupReply{u"Bereit"s, false, {}}, false, u"Bereit"},
      {"nothing and true", LookupReply{u""s, true, {}}, false, u""},
      {"nothing and false", LookupReply{u""s, false, {}}, false, u""},
      {"4095 characters and the NUL", LookupReply{longest + u'\0', true, {}}, true, longest},
      {"4096 characters, no NUL", LookupReply{full, true, {}}, true, full},
      {"an embedded NUL", LookupReply{u"Ber\0eit"s, true, {}}, true, u"Ber"},
      {"a NUL first", LookupReply{u"\0Bereit"s, true, {}}, false, u""},
      {"the size overwritten", LookupReply{u"Bereit"s, true, 1}, true, u"Bereit"},
      // Any byte but 0 is true.
      {"text and 2", LookupReply{u"Bereit"s, 2, {}}, true, u"Bereit"},
      {"text and 0x80", LookupReply{u"Bereit"s, 0x80, {}}, true, u"Bereit"},
      {"text and 0xFF", LookupReply{u"Bereit"s, 0xFF, {}}, true, u"Bereit"},
      {"nothing and 0xFF", LookupReply{u""s, 0xFF, {}}, false, u""},
  };
  StatusMessageLocalizer* const localizer = StatusMessageLocalizer::Instance();
  ASSERT_TRUE(localizer->Initialize(u"/languages", u"de"));
  for (const LookupCase& c : cases) {
    Script().lookup = c.reply;
    std::u16string localized = u"preset";
    EXPECT_EQ(localizer->GetString(u"Ready", localized), c.result) << c.what;
    EXPECT_EQ(localized, c.localized) << c.what;
  }
}

TEST_F(StatusMessageLocalizerTest, EveryLookUpGetsAFreshZeroedBufferAndTheFullSize) {
  StatusMessageLocalizer* const localizer = StatusMessageLocalizer::Instance();
  ASSERT_TRUE(localizer->Initialize(u"/languages", u"de"));
  std::u16string localized;
  // A dictionary that scribbles over the whole buffer and the size.
  for (const std::int32_t sizeOut : {0, -1, 1, 4096 * 4}) {
    Script().lookup = LookupReply{std::u16string(4096, u'z'), false, sizeOut};
    localizer->GetString(u"Ready", localized);
  }
  const std::vector<dictionary_probe::Call> lookups = CallsOf("LookupString");
  ASSERT_EQ(lookups.size(), 4u);
  for (const dictionary_probe::Call& lookup : lookups) {
    EXPECT_TRUE(lookup.bufferZeroed);
    EXPECT_EQ(lookup.sizeIn, 4096);
  }
}

TEST_F(StatusMessageLocalizerTest, TheEnglishTextReachesTheDictionaryUpToANul) {
  StatusMessageLocalizer* const localizer = StatusMessageLocalizer::Instance();
  ASSERT_TRUE(localizer->Initialize(u"/languages", u"de"));
  std::u16string localized;
  EXPECT_TRUE(localizer->GetString(u"Paper jam\0 and more"s, localized));
  EXPECT_EQ(localized, u"[de] Paper jam");
  const std::vector<dictionary_probe::Call> lookups = CallsOf("LookupString");
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_THAT(lookups[0].arguments, ElementsAre(u"Paper jam"));
}

TEST_F(StatusMessageLocalizerTest, UpdateTRSAnswersWhatTheExportAnswersWithoutInitialize) {
  StatusMessageLocalizer* const localizer = StatusMessageLocalizer::Instance();
  for (const std::uint8_t answer : localization_testing::kBooleanBytes) {
    Script().updateTrs = answer;
    EXPECT_EQ(localizer->UpdateTRS(u"fr\0ignored"s), answer != 0) << "answer " << +answer;
  }
  const std::vector<dictionary_probe::Call> updates = CallsOf("UpdateTRS");
  ASSERT_EQ(updates.size(), 5u);
  EXPECT_THAT(updates[0].arguments, ElementsAre(u"fr"));
  EXPECT_EQ(CountOf("LoadDictionary"), 0u);
}

}  // namespace
