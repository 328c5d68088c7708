// Beside the program stands a dictionary library whose construct export
// throws an exception of the library's own type, derived from std::exception.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

#include "System/String.h"
#include "interface/NativeHelper.h"
#include "tests/localization/FreshLocalization.h"

namespace {

using dictionary_probe::CountOf;
using NativeWrapper::NativeHelper;
using NativeWrapper::StatusMessageLocalizer;

class ConstructThrowsTest : public localization_testing::FreshLocalization {};

// Catching the exception reads its type information, and what() and its
// destructor run its code: all of it the library's, which must still be
// loaded. No localizer is recorded, so every call tries anew.
TEST_F(ConstructThrowsTest, TheExceptionReachesTheCallerWhileTheLibraryStaysLoaded) {
  NativeHelper helper;
  System::String locstring = u"Ready";
  const std::function<void()> calls[] = {
      [] { StatusMessageLocalizer::Instance(); },
      [&] { helper.InitStatusMessageLocalizer(u"/languages", u"de"); },
      [&] { helper.GetString(u"Ready", locstring); },
      [&] { helper.UpdateTRS(u"de"); },
  };
  for (const std::function<void()>& call : calls) {
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), "the fixture dictionary cannot be made");
    }
  }
  EXPECT_EQ(locstring, System::String(u"Ready"));
  EXPECT_EQ(CountOf("Construct"), 4u);

  // Each load was answered with the same module and kept its reference.
  std::vector<HMODULE> loaded;
  for (const win32::LoaderCallRecord& record : win32::Loader().Calls()) {
    if (record.call == win32::LoaderCall::LoadLibraryW && record.succeeded) {
      loaded.push_back(record.module);
    }
  }
  ASSERT_EQ(loaded.size(), 4u);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), loaded.front()), 4);
  StatusMessageLocalizer::Destroy();  // there is no localizer to end
  EXPECT_EQ(Frees(), 0u);
  EXPECT_EQ(CountOf("Loaded"), 1u);
  EXPECT_EQ(CountOf("Unloaded"), 0u);
}

}  // namespace
