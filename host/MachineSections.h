#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace host {

// Reads the parts of a machine file. Each throws UsageError with a message
// that names the JSON path of the fault.
class MachineReader {
 public:
  explicit MachineReader(std::string_view sourceName) : sourceName_(sourceName) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const;
  // The object's keys must be among the allowed ones.
  void ExpectKeys(const nlohmann::json& object, const std::string& where,
                  std::initializer_list<std::string_view> allowed) const;
  const nlohmann::json& ExpectArray(const nlohmann::json& value, const std::string& where) const;
  const nlohmann::json& ExpectObject(const nlohmann::json& value, const std::string& where) const;
  std::u16string ExpectString(const nlohmann::json& value, const std::string& where) const;
  // A text of the file for the library; one too long for a string is refused.
  std::u16string Text(std::string_view utf8, const std::string& where) const;

 private:
  std::string sourceName_;
};

// One top-level section of a machine file.
struct MachineSection {
  std::string_view name;
  void (*load)(const MachineReader& reader, const nlohmann::json& value);
};

void LoadPrintersSection(const MachineReader& reader, const nlohmann::json& value);
void LoadPortsSection(const MachineReader& reader, const nlohmann::json& value);
void LoadRegistrySection(const MachineReader& reader, const nlohmann::json& value);
void LoadWindowsSection(const MachineReader& reader, const nlohmann::json& value);

}  // namespace host
