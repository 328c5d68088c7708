/*
 * Parses a machine description, checks its top-level names against a table of sections, then
 * resets the machine and runs the loaders of the sections present.
 */
#include "host/MachineFile.h"

#include "host/JsonInput.h"
#include "host/MachineSections.h"
#include "win32/Machine.h"

namespace host {
namespace {

// Every section that a machine file may have, in the order they are loaded.
constexpr MachineSection kSections[] = {
    {"printers", LoadPrintersSection},
    {"ports", LoadPortsSection},
    {"registry", LoadRegistrySection},
    {"windows", LoadWindowsSection},
};

}  // namespace

void LoadMachineText(std::string_view json, std::string_view sourceName) {
  const nlohmann::json document = ParseJsonText(json, sourceName);
  const MachineReader reader(sourceName);
  reader.ExpectObject(document, "the machine");
  for (const auto& [key, value] : document.items()) {
    bool known = false;
    for (const MachineSection& section : kSections) {
      known = known || key == section.name;
    }
    if (!known) {
      reader.Fail(key, "unknown section");
    }
  }
  // The reset waits until the text has parsed and every section name is known, so those faults
  // leave the previous machine standing. A fault within a section is thrown after the reset, with
  // earlier records already loaded.
  win32::ResetMachine();
  for (const MachineSection& section : kSections) {
    const auto found = document.find(section.name);
    if (found != document.end()) {
      section.load(reader, *found);
    }
  }
}

void LoadMachineFile(const std::string& path) {
  LoadMachineText(ReadWholeFile(path, "machine file"), path);
}

}  // namespace host
