// Built once for each shape of dictionary library that can stand beside the
// program as StatusMessage.dll, the shape given by FIXTURE_LIBRARY (is there
// one at all), FIXTURE_UPDATE_TRS, FIXTURE_CONSTRUCT and
// FIXTURE_CONSTRUCT_OBJECT.

#include <gtest/gtest.h>

#include "System/String.h"
#include "interface/NativeHelper.h"
#include "tests/localization/FreshLocalization.h"
#include "tests/support/WideText.h"

namespace {

using dictionary_probe::CountOf;
using NativeWrapper::NativeHelper;
using NativeWrapper::StatusMessageLocalizer;
using System::String;

constexpr bool kLibrary = FIXTURE_LIBRARY;
constexpr bool kUpdateTrs = kLibrary && FIXTURE_UPDATE_TRS;
constexpr bool kConstruct = kLibrary && FIXTURE_CONSTRUCT;
constexpr bool kDictionary = kConstruct && FIXTURE_CONSTRUCT_OBJECT;

class LibraryShapeTest : public localization_testing::FreshLocalization {};

TEST_F(LibraryShapeTest, TheOperationsAnswerAsTheLibraryAllows) {
  StatusMessageLocalizer* const localizer = StatusMessageLocalizer::Instance();
  ASSERT_NE(localizer, nullptr);  // made even when the library is missing
  EXPECT_EQ(localizer->Initialize(u"/languages", u"de"), kDictionary);
  std::u16string localized = u"kept";
  EXPECT_EQ(localizer->GetString(u"Ready", localized), kDictionary);
  EXPECT_EQ(localized, kDictionary ? u"[de] Ready" : u"kept");
  EXPECT_EQ(localizer->UpdateTRS(u"de"), kUpdateTrs);

  EXPECT_EQ(CountOf("Loaded"), kLibrary ? 1u : 0u);
  EXPECT_EQ(CountOf("Construct"), kConstruct ? 1u : 0u);
  EXPECT_EQ(CountOf("LoadDictionary"), kDictionary ? 1u : 0u);
  EXPECT_EQ(CountOf("UpdateTRS"), kUpdateTrs ? 1u : 0u);
}

TEST_F(LibraryShapeTest, TheLoadIsTriedOnceForEachObject) {
  for (int i = 0; i < 3; ++i) {
    StatusMessageLocalizer::Instance()->Initialize(u"/languages", u"de");
    StatusMessageLocalizer::Instance()->UpdateTRS(u"de");
  }
  EXPECT_EQ(Loads(), 1u);
  EXPECT_EQ(win32::Loader().CallCount(win32::LoaderCall::GetProcAddress), kLibrary ? 2u : 0u);

  // Only what was had is given back: the dictionary first, then the library.
  StatusMessageLocalizer::Destroy();
  EXPECT_EQ(Frees(), kLibrary ? 1u : 0u);
  EXPECT_EQ(CountOf("ReleaseDictionary"), kDictionary ? 1u : 0u);
  EXPECT_EQ(CountOf("Unloaded"), kLibrary ? 1u : 0u);

  StatusMessageLocalizer::Instance();
  EXPECT_EQ(Loads(), 2u);
}

TEST_F(LibraryShapeTest, TheBoundaryAnswersTheSame) {
  NativeHelper helper;
  EXPECT_EQ(helper.InitStatusMessageLocalizer(u"/languages", u"de"), kDictionary);
  String locstring = u"Ready";
  EXPECT_EQ(helper.GetString(u"Ready", locstring), kDictionary);
  EXPECT_EQ(locstring, String(kDictionary ? u"[de] Ready" : u"Ready"));
  EXPECT_EQ(helper.UpdateTRS(u"de"), kUpdateTrs);
  helper.Dispose();
  EXPECT_EQ(Frees(), kLibrary ? 1u : 0u);
}

}  // namespace
