#pragma once

#include "win32/LastError.h"
#include "win32/WinTypes.h"

namespace testing_support {

// Set as the last error, and into every out-value, before a call, so that a
// check sees what the call wrote and what it left alone.
inline constexpr DWORD kSentinel = 0xdeadbeef;

}  // namespace testing_support
