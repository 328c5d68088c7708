#pragma once

#include <string>
#include <string_view>

namespace host {

// Fills the stand-in machine (spooler, registry, ...) from a machine
// description in JSON. Every section is optional. Throws UsageError, naming
// the source and the place, for malformed JSON (line and column), a wrong type
// or an unknown key. The machine is reset first.
void LoadMachineText(std::string_view json, std::string_view sourceName);

// The same for a file; a missing or unreadable file throws UsageError.
void LoadMachineFile(const std::string& path);

// The built-in sample: a small office.
std::string_view SampleMachine();

}  // namespace host
