/*
 * Checks that the last-error code is kept apart for each thread: a value set is read back as it
 * was, and a thread that starts at 0 and then fails leaves its creator's code alone.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/win32/Sentinel.h"
#include "win32/LastError.h"
#include "win32/Machine.h"
#include "win32/Spooler.h"
#include "win32/WinError.h"

namespace {

using testing_support::kSentinel;

TEST(LastErrorTest, SetLastErrorIsReadBackUnchanged) {
  for (const DWORD code : {DWORD{0}, DWORD{122}, kSentinel, DWORD{0xFFFFFFFF}}) {
    SetLastError(code);
    EXPECT_EQ(GetLastError(), code);
  }
}

TEST(LastErrorTest, EachThreadHasItsOwn) {
  SetLastError(5);
  // Preset so that 0 can only come from the new thread's own reading.
  DWORD seenAtStart = kSentinel;
  DWORD seenAfterFailure = kSentinel;
  std::thread([&] {
    seenAtStart = GetLastError();
    DWORD needed = 0;
    DWORD returned = 0;
    EnumPortsW(nullptr, 1, nullptr, 0, &needed, &returned);  // a bad level fails
    seenAfterFailure = GetLastError();
  }).join();
  EXPECT_EQ(seenAtStart, 0u) << "a new thread starts with 0";
  EXPECT_EQ(seenAfterFailure, ERROR_INVALID_LEVEL);
  EXPECT_EQ(GetLastError(), 5u) << "the other thread's failure is not this thread's";
}

}  // namespace
