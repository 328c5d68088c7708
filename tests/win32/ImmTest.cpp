#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "win32/Imm.h"
#include "win32/ImmState.h"
#include "win32/LastError.h"
#include "win32/Machine.h"
#include "win32/WinError.h"

namespace {

constexpr DWORD kSentinelError = 0xDEADBEEF;
constexpr DWORD kSentinelMode = 0xCCCCCCCC;

HWND Window(std::uintptr_t handle) {
  return reinterpret_cast<HWND>(handle);
}

// A result with the thread's last error after the call, checked and printed together.
struct Answer {
  bool value;
  DWORD lastError;
  bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& answer, std::ostream* out) {
  *out << (answer.value ? "nonzero" : "zero/null") << ", last error " << answer.lastError;
}

Answer GetContext(HWND window, HIMC& context) {
  SetLastError(kSentinelError);
  context = ImmGetContext(window);
  return {context != nullptr, GetLastError()};
}

class ImmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::ResetMachine();
    win32::Imm().AddWindow({Window(0x10), true, 0x0019, 0x0008, false});
    win32::Imm().AddWindow({Window(0x20), false, 0, 0, false});
    win32::Imm().AddWindow({Window(0x30), true, 0x0001, 0, true});
  }
  void TearDown() override { win32::ResetMachine(); }
};

TEST_F(ImmTest, ContextOnlyForAWindowThatHasOne) {
  HIMC context = nullptr;
  EXPECT_EQ(GetContext(Window(0x10), context), (Answer{true, kSentinelError}));
  EXPECT_EQ(GetContext(Window(0x20), context), (Answer{false, kSentinelError}));
  EXPECT_EQ(GetContext(Window(0x99), context), (Answer{false, ERROR_INVALID_WINDOW_HANDLE}));
  EXPECT_EQ(GetContext(nullptr, context), (Answer{false, ERROR_INVALID_WINDOW_HANDLE}));
  EXPECT_EQ(win32::Imm().OutstandingContexts(), 1u);
  EXPECT_EQ(win32::Imm().CallCount(win32::ImmCall::ImmGetContext), 4u);
}

TEST_F(ImmTest, ConversionStatusWritesBothModes) {
  HIMC context = nullptr;
  ASSERT_EQ(GetContext(Window(0x10), context), (Answer{true, kSentinelError}));
  DWORD conversion = kSentinelMode;
  DWORD sentence = kSentinelMode;
  EXPECT_NE(ImmGetConversionStatus(context, &conversion, &sentence), FALSE);
  EXPECT_EQ(conversion, 0x0019u);
  EXPECT_EQ(sentence, 0x0008u);

  conversion = kSentinelMode;
  EXPECT_NE(ImmGetConversionStatus(context, &conversion, nullptr), FALSE);
  EXPECT_EQ(conversion, 0x0019u);
  EXPECT_NE(ImmGetConversionStatus(context, nullptr, nullptr), FALSE);
}

TEST_F(ImmTest, FailedOrBadQueriesWriteNothing) {
  HIMC failing = nullptr;
  ASSERT_EQ(GetContext(Window(0x30), failing), (Answer{true, kSentinelError}));
  const HIMC bad[] = {failing, nullptr, reinterpret_cast<HIMC>(std::uintptr_t{0x4242})};
  for (const HIMC context : bad) {
    DWORD conversion = kSentinelMode;
    DWORD sentence = kSentinelMode;
    EXPECT_EQ(ImmGetConversionStatus(context, &conversion, &sentence), FALSE);
    EXPECT_EQ(conversion, kSentinelMode);
    EXPECT_EQ(sentence, kSentinelMode);
  }
  EXPECT_EQ(win32::Imm().CallCount(win32::ImmCall::ImmGetConversionStatus), 3u);
}

TEST_F(ImmTest, EachContextGotIsReleasedOnce) {
  HIMC context = nullptr;
  ASSERT_EQ(GetContext(Window(0x10), context), (Answer{true, kSentinelError}));
  HIMC again = nullptr;
  ASSERT_EQ(GetContext(Window(0x10), again), (Answer{true, kSentinelError}));
  EXPECT_EQ(again, context);  // a window has one context
  HIMC other = nullptr;
  ASSERT_EQ(GetContext(Window(0x30), other), (Answer{true, kSentinelError}));
  EXPECT_NE(other, context);
  EXPECT_EQ(win32::Imm().OutstandingContexts(), 3u);

  EXPECT_EQ(ImmReleaseContext(Window(0x30), context), FALSE);  // not that window's context
  EXPECT_EQ(ImmReleaseContext(Window(0x10), nullptr), FALSE);
  EXPECT_EQ(ImmReleaseContext(Window(0x10), context), TRUE);
  EXPECT_EQ(ImmReleaseContext(Window(0x10), context), TRUE);
  EXPECT_EQ(ImmReleaseContext(Window(0x10), context), FALSE);  // given back twice already
  EXPECT_EQ(ImmReleaseContext(Window(0x30), other), TRUE);
  EXPECT_EQ(win32::Imm().OutstandingContexts(), 0u);

  const auto calls = win32::Imm().Calls();
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls[5].call, win32::ImmCall::ImmReleaseContext);
  EXPECT_EQ(calls[5].window, Window(0x10));
  EXPECT_EQ(calls[5].context, context);
  EXPECT_EQ(calls[5].result, TRUE);
}

TEST_F(ImmTest, AWindowAddedAgainIsReplaced) {
  win32::Imm().AddWindow({Window(0x10), false, 0, 0, false});
  HIMC context = nullptr;
  EXPECT_EQ(GetContext(Window(0x10), context), (Answer{false, kSentinelError}));
}

}  // namespace
