/*
 * Hands each text to the installed sinks in turn and counts the calls. Sinks, ids and count live
 * in one state built on first use, and every function here takes its mutex before touching them.
 */
#include "win32/DebugOutput.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace win32 {
namespace {

struct DebugOutputState {
  std::mutex mutex;
  std::vector<std::pair<DebugOutputSinkId, DebugOutputSink>> sinks;
  DebugOutputSinkId nextId = 1;
  std::size_t callCount = 0;
};

DebugOutputState& State() {
  static DebugOutputState state;
  return state;
}

}  // namespace

DebugOutputSinkId AddDebugOutputSink(DebugOutputSink sink) {
  DebugOutputState& state = State();
  std::lock_guard lock(state.mutex);
  // Ids rise from 1 and removal gives none back, so a stale id cannot remove a later sink.
  const DebugOutputSinkId id = state.nextId++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void RemoveDebugOutputSink(DebugOutputSinkId id) {
  DebugOutputState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

std::size_t OutputDebugStringCallCount() {
  DebugOutputState& state = State();
  std::lock_guard lock(state.mutex);
  return state.callCount;
}

void ResetDebugOutput() {
  DebugOutputState& state = State();
  std::lock_guard lock(state.mutex);
  state.callCount = 0;
}

}  // namespace win32

void OutputDebugStringW(LPCWSTR outputString) {
  win32::DebugOutputState& state = win32::State();
  // Held while the sinks run, so a sink must not add or remove sinks either: the mutex is not
  // recursive.
  std::lock_guard lock(state.mutex);
  ++state.callCount;
  if (outputString == nullptr) {
    return;
  }
  const std::u16string_view text(outputString);
  for (const auto& [id, sink] : state.sinks) {
    sink(text);
  }
}
