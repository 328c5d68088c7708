// The second OCR component: being creatable is all it has to show.

#include "probes/OcrComponents.h"
#include "tests/probes/components/ComponentObject.h"

namespace probe_components {
namespace {

constexpr char kComponent[] = "vqocr";

class VqocrObject final : public ComObject<IVQOCR> {
 public:
  VqocrObject()
      : ComObject(kComponent, IID_IVQOCR, ComponentEvent::ObjectCreated,
                  ComponentEvent::ObjectReleased) {}

 private:
  ~VqocrObject() override = default;
};

}  // namespace
}  // namespace probe_components

extern "C" HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** object) {
  using namespace probe_components;
  return ServeClass(clsid, &CLSID_VQOCR, iid, object, kComponent, CreateObject<VqocrObject>);
}
