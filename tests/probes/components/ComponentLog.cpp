#include "tests/probes/components/ComponentLog.h"

#include <mutex>
#include <utility>

#include "win32/ComState.h"

namespace probe_components {
namespace {

struct Log {
  std::mutex mutex;
  std::vector<ComponentRecord> records;
  std::function<void()> onNextObjectRelease;
};

Log& TheLog() {
  static Log log;
  return log;
}

}  // namespace

void Note(std::string_view component, ComponentEvent event) {
  Log& log = TheLog();
  std::function<void()> action;
  {
    std::lock_guard lock(log.mutex);
    log.records.push_back({std::string(component), event, std::this_thread::get_id(),
                           win32::Com().CallingThread().openings});
    if (event == ComponentEvent::ObjectReleased) {
      action = std::exchange(log.onNextObjectRelease, nullptr);
    }
  }
  // Outside the lock: the action may well make components that note events.
  if (action) {
    action();
  }
}

std::vector<ComponentRecord> Records() {
  std::lock_guard lock(TheLog().mutex);
  return TheLog().records;
}

std::size_t Count(std::string_view component, ComponentEvent event) {
  std::size_t count = 0;
  for (const ComponentRecord& record : Records()) {
    if (record.component == component && record.event == event) {
      ++count;
    }
  }
  return count;
}

std::vector<ComponentEvent> Events(std::string_view component) {
  std::vector<ComponentEvent> events;
  for (const ComponentRecord& record : Records()) {
    if (record.component == component) {
      events.push_back(record.event);
    }
  }
  return events;
}

void ClearRecords() {
  std::lock_guard lock(TheLog().mutex);
  TheLog().records.clear();
  TheLog().onNextObjectRelease = nullptr;
}

void OnNextObjectRelease(std::function<void()> action) {
  std::lock_guard lock(TheLog().mutex);
  TheLog().onNextObjectRelease = std::move(action);
}

}  // namespace probe_components
