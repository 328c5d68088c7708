#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "System/IntPtr.h"
#include "interface/NativeHelper.h"
#include "win32/ImmState.h"
#include "win32/Machine.h"

namespace {

using NativeWrapper::NativeHelper;
using win32::ImmCall;

// A handle above 32 bits, to show that it is passed on unchanged.
constexpr std::uintptr_t kWindow = 0x7FFF00001092;

HWND Window(std::uintptr_t handle) {
  return reinterpret_cast<HWND>(handle);
}

bool Check(std::uintptr_t handle) {
  NativeHelper helper;
  return helper.CheckIMEForAlphaNumeric(System::IntPtr(reinterpret_cast<void*>(handle)));
}

std::vector<ImmCall> CallKinds() {
  std::vector<ImmCall> kinds;
  for (const auto& record : win32::Imm().Calls()) {
    kinds.push_back(record.call);
  }
  return kinds;
}

class NativeHelperImeTest : public ::testing::Test {
 protected:
  void SetUp() override { win32::ResetMachine(); }
  void TearDown() override { win32::ResetMachine(); }
};

TEST_F(NativeHelperImeTest, AlphanumericExactlyWhenTheNativeBitIsClear) {
  const struct {
    DWORD conversion;
    bool alphanumeric;
  } modes[] = {{0x0000, true},  {0x0008, true},  {0x0018, true},  {0xFFFFFFFE, true},
               {0x0001, false}, {0x0003, false}, {0x0009, false}, {0xFFFFFFFF, false}};
  for (const auto& mode : modes) {
    for (const DWORD sentence : {DWORD{0}, DWORD{0x0008}, DWORD{0xFFFFFFFF}}) {
      SCOPED_TRACE(testing::Message()
                   << "conversion " << mode.conversion << ", sentence " << sentence);
      win32::ResetMachine();
      win32::Imm().AddWindow({Window(kWindow), true, mode.conversion, sentence, false});
      EXPECT_EQ(Check(kWindow), mode.alphanumeric);
      EXPECT_EQ(CallKinds(),
                (std::vector<ImmCall>{ImmCall::ImmGetContext, ImmCall::ImmGetConversionStatus,
                                      ImmCall::ImmReleaseContext}));
      const auto calls = win32::Imm().Calls();
      EXPECT_EQ(calls[0].window, Window(kWindow));
      EXPECT_EQ(calls[1].context, calls[0].context);
      EXPECT_EQ(calls[2].window, Window(kWindow));
      EXPECT_EQ(calls[2].context, calls[0].context);
      EXPECT_EQ(calls[2].result, TRUE);
      EXPECT_EQ(win32::Imm().OutstandingContexts(), 0u);
    }
  }
}

TEST_F(NativeHelperImeTest, FailedQueryIsFalseAndStillReleasesOnce) {
  win32::Imm().AddWindow({Window(kWindow), true, 0x0000, 0, true});
  EXPECT_FALSE(Check(kWindow));
  EXPECT_EQ(CallKinds(),
            (std::vector<ImmCall>{ImmCall::ImmGetContext, ImmCall::ImmGetConversionStatus,
                                  ImmCall::ImmReleaseContext}));
  EXPECT_EQ(win32::Imm().OutstandingContexts(), 0u);
}

TEST_F(NativeHelperImeTest, WithoutAContextNothingElseIsAsked) {
  win32::Imm().AddWindow({Window(kWindow), false, 0x0000, 0, false});
  EXPECT_FALSE(Check(kWindow));
  EXPECT_FALSE(Check(0x4242));  // no such window
  EXPECT_FALSE(Check(0));
  EXPECT_EQ(CallKinds(), (std::vector<ImmCall>{ImmCall::ImmGetContext, ImmCall::ImmGetContext,
                                               ImmCall::ImmGetContext}));
}

}  // namespace
