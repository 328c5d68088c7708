// A component whose class object reports every creation a success but hands
// back no object, as a broken server might.

#include "probes/OcrComponents.h"
#include "tests/probes/components/ComponentObject.h"

namespace probe_components {
namespace {

constexpr char kComponent[] = "null_object";

HRESULT SucceedWithoutObject(IUnknown*, const GUID&, void** object) {
  *object = nullptr;
  return S_OK;
}

}  // namespace
}  // namespace probe_components

extern "C" HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** object) {
  using namespace probe_components;
  return ServeClass(clsid, nullptr, iid, object, kComponent, SucceedWithoutObject);
}
