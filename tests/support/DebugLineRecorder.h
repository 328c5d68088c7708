#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "win32/DebugOutput.h"

namespace testing_support {

// Records every debug output line, in order, while it lives.
class DebugLineRecorder {
 public:
  DebugLineRecorder();
  ~DebugLineRecorder();
  DebugLineRecorder(const DebugLineRecorder&) = delete;
  DebugLineRecorder& operator=(const DebugLineRecorder&) = delete;

  std::vector<std::u16string> Lines() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::u16string> lines_;
  win32::DebugOutputSinkId sink_;
};

}  // namespace testing_support
