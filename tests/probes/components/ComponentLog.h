#pragma once

// What the test components did, noted by them and read by the tests. This
// library stays loaded while the components come and go, so the record
// outlives every unloading of a component.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace probe_components {

enum class ComponentEvent {
  FactoryCreated,
  FactoryReleased,  // the class object's last reference was given back
  ObjectCreated,
  ObjectReleased,  // the object's last reference was given back
  DocAsked,        // GetDocSupported was called
  UnexpectedCall,  // an operation that the probes must not call
};

struct ComponentRecord {
  std::string component;
  ComponentEvent event;
  std::thread::id thread;
  std::size_t comOpenings;  // the noting thread's open COM openings at that moment
};

void Note(std::string_view component, ComponentEvent event);

std::vector<ComponentRecord> Records();
std::size_t Count(std::string_view component, ComponentEvent event);
// The events of one component, in order.
std::vector<ComponentEvent> Events(std::string_view component);
// Forgets the records and any waiting release action.
void ClearRecords();

// Runs the action once, on the releasing thread, right after the next object
// of any component has been released for the last time.
void OnNextObjectRelease(std::function<void()> action);

}  // namespace probe_components
