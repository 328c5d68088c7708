#include "probes/KelHelper.h"

#include <atomic>
#include <cstdint>

#include "probes/ComInitialization.h"
#include "probes/ComReference.h"
#include "probes/OcrComponents.h"
#include "win32/Com.h"

namespace NativeWrapper {
namespace {

// Shared by every thread of the process; each access is one atomic load or
// store of a byte, and no lock orders them.
std::atomic<bool> m_bDocSupported{false};
std::atomic<bool> m_bKEL2Installed{false};

static_assert(sizeof(m_bDocSupported) == 1 && std::atomic<bool>::is_always_lock_free);

}  // namespace

bool KelHelper::IsInstalled() {
  bool bDocSupported = false;
  return IsInstalled(bDocSupported);
}

bool KelHelper::IsInstalled(bool& bDocSupported) {
  bDocSupported = false;
  const ComInitialization com;
  void* pObject = nullptr;
  if (FAILED(CoCreateInstance(CLSID_KelOCRWrapper, nullptr, CLSCTX_SERVER, IID_IKelOCRWrapper,
                              &pObject))) {
    // Nothing was created: nothing to release, and the answer stays as it was.
    return false;
  }
  ComReference<IKelOCRWrapper> kel(pObject);
  // A server that reports success without an object cannot be asked: the
  // component counts as installed, without documents.
  std::uint8_t answer = 0;
  bDocSupported = pObject != nullptr && SUCCEEDED(kel->GetDocSupported(&answer)) && answer == 1;
  m_bDocSupported.store(bDocSupported);
  kel.Release();
  return true;
}

bool KelHelper::IsDocSupported() {
  return m_bDocSupported.load();
}

bool KelHelper::IsKel2Installed() {
  return m_bKEL2Installed.load();
}

}  // namespace NativeWrapper
