#include "probes/IdrsHelper.h"

#include "probes/ComInitialization.h"
#include "probes/ComReference.h"
#include "probes/OcrComponents.h"
#include "win32/Com.h"

namespace NativeWrapper {

bool IdrsHelper::IsInstalled() {
  const ComInitialization com;
  void* pObject = nullptr;
  const bool bResult =
      SUCCEEDED(CoCreateInstance(CLSID_VQOCR, nullptr, CLSCTX_SERVER, IID_IVQOCR, &pObject));
  // Whatever the creation answered, a pointer that came back is given back.
  ComReference<IVQOCR> vqocr(pObject);
  vqocr.Release();
  return bResult;
}

bool IdrsHelper::IsDocSupported() {
  return IsInstalled();
}

}  // namespace NativeWrapper
