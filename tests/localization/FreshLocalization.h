#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "localization/StatusMessageLocalizer.h"
#include "tests/localization/fixture/DictionaryProbe.h"
#include "win32/LoaderState.h"

namespace localization_testing {

// Answers of the contract's one-byte boolean: true, false, and other bytes
// that mean true as well.
inline constexpr std::uint8_t kBooleanBytes[] = {1, 0, 2, 0x80, 0xFF};

// Every test starts without a localizer, with the loader's records and the
// fixture's calls forgotten, and ends its localizer when it is done.
class FreshLocalization : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeWrapper::StatusMessageLocalizer::Destroy();
    win32::Loader().Reset();
    dictionary_probe::Reset();
  }
  void TearDown() override { NativeWrapper::StatusMessageLocalizer::Destroy(); }

  static std::size_t Loads() { return win32::Loader().CallCount(win32::LoaderCall::LoadLibraryW); }
  static std::size_t Frees() { return win32::Loader().CallCount(win32::LoaderCall::FreeLibrary); }
};

}  // namespace localization_testing
