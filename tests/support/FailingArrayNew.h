#pragma once

#include <cstddef>

namespace testing_support {

// The test programs replace the non-throwing array new, so that a test can
// make the next such allocations fail as when memory runs out. The library
// allocates its enumeration buffers with it.
void FailNextNothrowArrayNews(std::size_t count);
std::size_t NothrowArrayNewCount();  // calls since the program started

}  // namespace testing_support
