// The first OCR component. Each build answers the document question in its
// own way, set by KEL_DOC_STATUS and KEL_DOC_ANSWER; without KEL_DOC_ANSWER it
// leaves the caller's byte as it was.

#include "probes/OcrComponents.h"
#include "tests/probes/components/ComponentObject.h"

namespace probe_components {
namespace {

constexpr char kComponent[] = "kel";

class KelObject final : public ComObject<IKelOCRWrapper> {
 public:
  KelObject()
      : ComObject(kComponent, IID_IKelOCRWrapper, ComponentEvent::ObjectCreated,
                  ComponentEvent::ObjectReleased) {}

  HRESULT ComponentOperation4() override { return Unexpected(); }
  HRESULT ComponentOperation5() override { return Unexpected(); }
  HRESULT ComponentOperation6() override { return Unexpected(); }
  HRESULT ComponentOperation7() override { return Unexpected(); }
  HRESULT ComponentOperation8() override { return Unexpected(); }
  HRESULT ComponentOperation9() override { return Unexpected(); }
  HRESULT ComponentOperation10() override { return Unexpected(); }
  HRESULT ComponentOperation11() override { return Unexpected(); }
  HRESULT ComponentOperation12() override { return Unexpected(); }

  HRESULT GetDocSupported(std::uint8_t* answer) override {
    Note(kComponent, ComponentEvent::DocAsked);
#ifdef KEL_DOC_ANSWER
    *answer = KEL_DOC_ANSWER;
#else
    static_cast<void>(answer);
#endif
    return KEL_DOC_STATUS;
  }

 private:
  ~KelObject() override = default;

  static HRESULT Unexpected() {
    Note(kComponent, ComponentEvent::UnexpectedCall);
    return E_NOTIMPL;
  }
};

}  // namespace
}  // namespace probe_components

extern "C" HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** object) {
  using namespace probe_components;
  return ServeClass(clsid, &CLSID_KelOCRWrapper, iid, object, kComponent, CreateObject<KelObject>);
}
