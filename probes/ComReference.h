#pragma once

namespace NativeWrapper {

// Owns one reference to a COM object and gives it back by Release, at the
// latest when it goes out of scope. Declared after the probe's
// ComInitialization, it ends before COM is closed.
template <class Interface>
class ComReference {
 public:
  explicit ComReference(void* object) : object_(static_cast<Interface*>(object)) {}
  ComReference(const ComReference&) = delete;
  ComReference& operator=(const ComReference&) = delete;
  ~ComReference() { Release(); }

  Interface* operator->() const { return object_; }

  // Gives the reference back now; afterwards the holder is empty.
  void Release() {
    if (object_ != nullptr) {
      object_->Release();
      object_ = nullptr;
    }
  }

 private:
  Interface* object_;
};

}  // namespace NativeWrapper
