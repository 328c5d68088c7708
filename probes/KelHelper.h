#pragma once

namespace NativeWrapper {

// Probes the first OCR component, which answers whether documents are
// supported. Its latest answer is kept for the whole process.
class KelHelper {
 public:
  KelHelper() = delete;

  // Creates the component, asks it about documents and releases it; true when
  // it could be created. A successful creation rewrites the process's
  // document answer, a failed one leaves it.
  static bool IsInstalled();
  // The same probe, also handing back in bDocSupported the answer that it
  // wrote (false when the creation failed), so that a caller keeps its own
  // probe's answer while other threads probe too.
  static bool IsInstalled(bool& bDocSupported);
  // The document answer of the latest successful probe in the process; false
  // before the first one. No COM call.
  static bool IsDocSupported();
  // Whether the component's second generation was found: nothing detects it,
  // so always false. No COM call.
  static bool IsKel2Installed();
};

}  // namespace NativeWrapper
