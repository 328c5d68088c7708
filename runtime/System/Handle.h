#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "System/Exception.h"

namespace System {

// A managed handle (T^): a nullable, shared reference to a managed object.
// The object lives as long as any handle to it; reaching through a null
// handle throws NullReferenceException, as the runtime does.
template <class T>
class Handle {
 public:
  Handle() noexcept = default;
  Handle(std::nullptr_t) noexcept {}
  explicit Handle(std::shared_ptr<T> object) noexcept : object_(std::move(object)) {}
  template <class U>
  Handle(const Handle<U>& other) noexcept : object_(other.Shared()) {}

  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!object_) {
      throw NullReferenceException();
    }
    return *object_;
  }

  explicit operator bool() const noexcept { return object_ != nullptr; }
  friend bool operator==(const Handle& handle, std::nullptr_t) noexcept { return !handle; }
  friend bool operator==(const Handle& a, const Handle& b) noexcept {
    return a.object_ == b.object_;
  }

  const std::shared_ptr<T>& Shared() const noexcept { return object_; }

 private:
  std::shared_ptr<T> object_;
};

// gcnew T(args...): a new managed object and the first handle to it.
template <class T, class... Args>
Handle<T> gcnew(Args&&... args) {
  return Handle<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

}  // namespace System
