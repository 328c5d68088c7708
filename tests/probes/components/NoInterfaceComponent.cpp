// A component, for any class id, whose objects have no interface beyond
// IUnknown: asking for any other fails with E_NOINTERFACE.

#include "probes/OcrComponents.h"
#include "tests/probes/components/ComponentObject.h"

namespace probe_components {
namespace {

constexpr char kComponent[] = "no_interface";

class BareObject final : public ComObject<IUnknown> {
 public:
  BareObject()
      : ComObject(kComponent, IID_IUnknown, ComponentEvent::ObjectCreated,
                  ComponentEvent::ObjectReleased) {}

 private:
  ~BareObject() override = default;
};

}  // namespace
}  // namespace probe_components

extern "C" HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** object) {
  using namespace probe_components;
  return ServeClass(clsid, nullptr, iid, object, kComponent, CreateObject<BareObject>);
}
