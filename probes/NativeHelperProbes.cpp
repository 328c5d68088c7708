#include "interface/NativeHelper.h"
#include "probes/IdrsHelper.h"
#include "probes/KelHelper.h"

namespace NativeWrapper {

bool NativeHelper::IsOcrInstalled() {
  // Both probes run, the second component first, even when it is installed.
  const bool bIdrsInstalled = IdrsHelper::IsInstalled();
  const bool bKelInstalled = KelHelper::IsInstalled();
  return bIdrsInstalled || bKelInstalled;
}

bool NativeHelper::IsIdrsInstalled() {
  return IdrsHelper::IsInstalled();
}

bool NativeHelper::IsKelInstalled() {
  return KelHelper::IsInstalled();
}

bool NativeHelper::IsKEL2Installed() {
  if (!KelHelper::IsInstalled()) {
    return false;
  }
  return KelHelper::IsKel2Installed();
}

bool NativeHelper::IsDocSupported() {
  // When the first component is installed its answer decides, and the second
  // one is not asked. The answer is this probe's own, the one it wrote to the
  // shared flag, even if another thread has written the flag since.
  bool bDocSupported = false;
  if (KelHelper::IsInstalled(bDocSupported)) {
    return bDocSupported;
  }
  if (IdrsHelper::IsInstalled()) {
    return IdrsHelper::IsDocSupported();
  }
  return false;
}

}  // namespace NativeWrapper
