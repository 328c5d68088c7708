// A component whose class object hands out a class object for any class id
// but fails every creation, as a server that cannot start.

#include "probes/OcrComponents.h"
#include "tests/probes/components/ComponentObject.h"

namespace probe_components {
namespace {

constexpr char kComponent[] = "failing_factory";

HRESULT FailCreation(IUnknown*, const GUID&, void**) {
  return E_FAIL;
}

}  // namespace
}  // namespace probe_components

extern "C" HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** object) {
  using namespace probe_components;
  return ServeClass(clsid, nullptr, iid, object, kComponent, FailCreation);
}
