#include "win32/Machine.h"

namespace win32 {

void ResetMachine() {
  Spooler().Reset();
  Registry().Reset();
  ResetDebugOutput();
}

}  // namespace win32
