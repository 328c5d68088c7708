#include "tests/support/DebugLineRecorder.h"

namespace testing_support {

DebugLineRecorder::DebugLineRecorder()
    : sink_(win32::AddDebugOutputSink([this](std::u16string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
      })) {}

DebugLineRecorder::~DebugLineRecorder() {
  win32::RemoveDebugOutputSink(sink_);
}

std::vector<std::u16string> DebugLineRecorder::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void DebugLineRecorder::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace testing_support
