#include "tests/support/FailingArrayNew.h"

#include <atomic>
#include <new>

namespace {
std::atomic<std::size_t> failuresLeft{0};
std::atomic<std::size_t> calls{0};
}  // namespace

namespace testing_support {

void FailNextNothrowArrayNews(std::size_t count) {
  failuresLeft = count;
}

std::size_t NothrowArrayNewCount() {
  return calls;
}

}  // namespace testing_support

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++calls;
  std::size_t left = failuresLeft.load();
  while (left > 0) {
    if (failuresLeft.compare_exchange_weak(left, left - 1)) {
      return nullptr;
    }
  }
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
