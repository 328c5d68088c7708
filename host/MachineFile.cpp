#include "host/MachineFile.h"

#include <fstream>
#include <sstream>

#include "host/CommandLine.h"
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

// Line and column, both from 1, of a byte offset in the text.
std::string Position(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

void LoadMachineText(std::string_view json, std::string_view sourceName) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& error) {
    // The parser counts the byte it stopped at; report where that byte stands.
    const std::size_t offset = error.byte == 0 ? 0 : error.byte - 1;
    throw UsageError(std::string(sourceName) + ": malformed JSON at " + Position(json, offset));
  } catch (const nlohmann::json::out_of_range&) {
    // Well-formed JSON, but a number beyond what a double holds (1e999).
    throw UsageError(std::string(sourceName) + ": a number too large to read");
  }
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
  win32::ResetMachine();
  for (const MachineSection& section : kSections) {
    const auto found = document.find(section.name);
    if (found != document.end()) {
      section.load(reader, *found);
    }
  }
}

void LoadMachineFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw UsageError(path + ": cannot open the machine file");
  }
  std::ostringstream text;
  text << file.rdbuf();
  LoadMachineText(text.str(), path);
}

}  // namespace host
