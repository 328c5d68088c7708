#pragma once

#include <cstdint>

namespace System {

// A pointer-sized integer, the runtime's carrier of native handles.
class IntPtr {
 public:
  constexpr IntPtr() noexcept = default;
  constexpr explicit IntPtr(std::intptr_t value) noexcept : value_(value) {}
  explicit IntPtr(void* pointer) noexcept : value_(reinterpret_cast<std::intptr_t>(pointer)) {}

  void* ToPointer() const noexcept { return reinterpret_cast<void*>(value_); }
  constexpr std::int64_t ToInt64() const noexcept { return value_; }
  friend constexpr bool operator==(IntPtr a, IntPtr b) noexcept { return a.value_ == b.value_; }

  static const IntPtr Zero;

 private:
  std::intptr_t value_ = 0;
};

inline constexpr IntPtr IntPtr::Zero{};

}  // namespace System
