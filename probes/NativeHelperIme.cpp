#include "interface/NativeHelper.h"
#include "win32/Imm.h"

namespace NativeWrapper {
namespace {

// A window's input context, given back exactly once when the scope ends; a
// window without one has nothing to give back.
class InputContext {
 public:
  explicit InputContext(HWND hWnd) : hWnd_(hWnd), hImc_(ImmGetContext(hWnd)) {}
  InputContext(const InputContext&) = delete;
  InputContext& operator=(const InputContext&) = delete;
  ~InputContext() {
    if (hImc_ != nullptr) {
      ImmReleaseContext(hWnd_, hImc_);
    }
  }
  HIMC Get() const { return hImc_; }

 private:
  HWND hWnd_;
  HIMC hImc_;
};

}  // namespace

bool NativeHelper::CheckIMEForAlphaNumeric(System::IntPtr handle) {
  const InputContext context(static_cast<HWND>(handle.ToPointer()));
  if (context.Get() == nullptr) {
    return false;
  }
  DWORD dwConversion = 0;
  DWORD dwSentence = 0;
  return ImmGetConversionStatus(context.Get(), &dwConversion, &dwSentence) != FALSE &&
         (dwConversion & IME_CMODE_NATIVE) == 0;
}

}  // namespace NativeWrapper
