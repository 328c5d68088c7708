#pragma once

// What the stand-in loader has been asked. The libraries themselves are real
// shared objects, loaded by the dynamic linker.

#include <cstddef>
#include <string>
#include <vector>

#include "win32/Loader.h"

namespace win32 {

enum class LoaderCall { LoadLibraryW, GetProcAddress, FreeLibrary };

struct LoaderCallRecord {
  LoaderCall call;
  std::u16string libraryName;  // LoadLibraryW: the name as asked; empty for a null name
  std::string procName;        // GetProcAddress: the export's name; empty for a null name
  HMODULE module;              // the handle passed in, or the one LoadLibraryW returned
  bool succeeded;
};

// All members are safe to call from several threads.
class LoaderState {
 public:
  std::size_t CallCount(LoaderCall call) const;
  std::vector<LoaderCallRecord> Calls() const;  // in the order of the calls

  // Forgets the counts and records. Loaded libraries stay loaded, with their
  // references: only FreeLibrary gives those back.
  void Reset();
};

LoaderState& Loader();

}  // namespace win32
