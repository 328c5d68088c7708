#pragma once

namespace NativeWrapper {

// Probes the second OCR component, for which being creatable is the whole
// answer, to the document question too.
class IdrsHelper {
 public:
  IdrsHelper() = delete;

  // Creates the component and releases it at once; true when it could be created.
  static bool IsInstalled();
  // A fresh IsInstalled().
  static bool IsDocSupported();
};

}  // namespace NativeWrapper
