#pragma once

// The COM plumbing that the test components share: reference counting,
// QueryInterface, the class object and DllGetClassObject's checks. Every
// creation and final release is noted in the component log.

#include <atomic>
#include <cstdint>
#include <new>

#include "tests/probes/components/ComponentLog.h"
#include "win32/ComBase.h"

namespace probe_components {

// One reference at birth; the last Release destroys the object. Answers
// QueryInterface for IUnknown and for its own interface id.
template <class Interface>
class ComObject : public Interface {
 public:
  HRESULT QueryInterface(const GUID& iid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == interfaceId_) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --references_;
    if (left == 0) {
      delete this;
    }
    return left;
  }

 protected:
  ComObject(const char* component, const IID& interfaceId, ComponentEvent created,
            ComponentEvent released)
      : component_(component), interfaceId_(interfaceId), released_(released) {
    Note(component_, created);
  }
  virtual ~ComObject() { Note(component_, released_); }

  const char* Component() const { return component_; }

 private:
  const char* component_;
  IID interfaceId_;
  ComponentEvent released_;
  std::atomic<std::uint32_t> references_{1};
};

// The status that a build's successful creations answer: CREATION_STATUS
// where the build sets it (S_FALSE, the other success status), else S_OK.
#ifdef CREATION_STATUS
inline constexpr HRESULT kCreationStatus = CREATION_STATUS;
#else
inline constexpr HRESULT kCreationStatus = S_OK;
#endif

// Makes an object of a component's class and asks it for the interface.
using CreateFunction = HRESULT (*)(IUnknown* outer, const GUID& iid, void** object);

template <class Object>
HRESULT CreateObject(IUnknown* outer, const GUID& iid, void** object) {
  if (outer != nullptr) {
    return CLASS_E_NOAGGREGATION;
  }
  Object* created = new (std::nothrow) Object();
  if (created == nullptr) {
    return E_OUTOFMEMORY;
  }
  const HRESULT status = created->QueryInterface(iid, object);
  created->Release();
  return SUCCEEDED(status) ? kCreationStatus : status;
}

class ClassFactory final : public ComObject<IClassFactory> {
 public:
  ClassFactory(const char* component, CreateFunction create)
      : ComObject(component, IID_IClassFactory, ComponentEvent::FactoryCreated,
                  ComponentEvent::FactoryReleased),
        create_(create) {}

  HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = nullptr;
    return create_(outer, iid, object);
  }
  HRESULT LockServer(std::int32_t) override { return S_OK; }

 private:
  ~ClassFactory() override = default;
  CreateFunction create_;
};

// DllGetClassObject of a component that serves one class, or every class
// when served is null.
inline HRESULT ServeClass(const GUID& asked, const CLSID* served, const GUID& iid, void** object,
                          const char* component, CreateFunction create) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  if (served != nullptr && !(asked == *served)) {
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  auto* factory = new (std::nothrow) ClassFactory(component, create);
  if (factory == nullptr) {
    return E_OUTOFMEMORY;
  }
  const HRESULT status = factory->QueryInterface(iid, object);
  factory->Release();
  return status;
}

}  // namespace probe_components
