#include "win32/Machine.h"

namespace win32 {

void ResetMachine() {
  Spooler().Reset();
  Registry().Reset();
  Com().Reset();
  Imm().Reset();
  Loader().Reset();
  ResetDebugOutput();
}

}  // namespace win32
