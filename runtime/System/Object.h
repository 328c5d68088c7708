#pragma once

#include "System/Handle.h"

namespace System {

class GC;

// The root of the managed classes.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  template <class A, class B>
  static bool ReferenceEquals(const Handle<A>& a, const Handle<B>& b) noexcept {
    return static_cast<const void*>(a.Shared().get()) == static_cast<const void*>(b.Shared().get());
  }

 protected:
  // The runtime's finaliser hook; the root's does nothing.
  virtual void Finalize() {}

 private:
  friend class GC;
  bool finalizeSuppressed_ = false;
};

// The disposable contract: Dispose releases what the object holds.
class IDisposable {
 public:
  virtual void Dispose() = 0;

 protected:
  ~IDisposable() = default;
};

class GC {
 public:
  // Tells the collector not to run the object's finaliser.
  static void SuppressFinalize(Object* object);
  // Whether SuppressFinalize was called for the object (for the tests: the
  // collector itself is not part of this stand-in).
  static bool IsFinalizeSuppressed(const Object& object) noexcept;
};

}  // namespace System
