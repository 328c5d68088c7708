/*
 * Turns sections of a parsed machine description into calls that fill the spooler and the
 * registry. Each loader checks the shape of its JSON through MachineReader, whose checks throw
 * UsageError with the source and the place, and adds each record as soon as it has been read. A
 * fault therefore stops the load at that record, with the ones before it already added.
 */
#include "host/MachineSections.h"

#include <optional>

#include "host/CommandLine.h"
#include "host/Text.h"
#include "win32/Machine.h"

namespace host {
namespace {

std::string Describe(const nlohmann::json& value) {
  return value.type_name();
}

// A string or null field of a record; a field that is left out is null.
std::optional<std::u16string> OptionalString(const MachineReader& reader,
                                             const nlohmann::json& record, std::string_view key,
                                             const std::string& where) {
  // A missing key and an explicit null both give nullopt, while "" is still a string, so a
  // description can tell a null field from an empty one.
  const auto found = record.find(key);
  if (found == record.end() || found->is_null()) {
    return std::nullopt;
  }
  if (!found->is_string()) {
    reader.Fail(where + "." + std::string(key),
                "expected a string or null, found " + Describe(*found));
  }
  return reader.Text(found->get_ref<const std::string&>(), where + "." + std::string(key));
}

std::string Index(const std::string& section, std::size_t i) {
  return section + "[" + std::to_string(i) + "]";
}

}  // namespace

// With the source "office.json" a message reads "office.json: printers[2].port: expected a string
// or null, found number". It throws on every path, so the checks that call it need no return
// afterwards.
void MachineReader::Fail(const std::string& where, const std::string& what) const {
  throw UsageError(sourceName_ + ": " + where + ": " + what);
}

// Stops at the first key not in the list, so that a misspelt field is reported; OptionalString
// would take it for a missing one and give null.
void MachineReader::ExpectKeys(const nlohmann::json& object, const std::string& where,
                               std::initializer_list<std::string_view> allowed) const {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const std::string_view name : allowed) {
      known = known || key == name;
    }
    if (!known) {
      Fail(where, "unknown key '" + key + "'");
    }
  }
}

// Returns the very value it was given, by reference, so that a check can stand inside an
// expression. The result lives only as long as that value.
const nlohmann::json& MachineReader::ExpectArray(const nlohmann::json& value,
                                                 const std::string& where) const {
  if (!value.is_array()) {
    Fail(where, "expected an array, found " + Describe(value));
  }
  return value;
}

const nlohmann::json& MachineReader::ExpectObject(const nlohmann::json& value,
                                                  const std::string& where) const {
  if (!value.is_object()) {
    Fail(where, "expected an object, found " + Describe(value));
  }
  return value;
}

// Null is refused here, unlike in OptionalString.
std::u16string MachineReader::ExpectString(const nlohmann::json& value,
                                           const std::string& where) const {
  if (!value.is_string()) {
    Fail(where, "expected a string, found " + Describe(value));
  }
  return Text(value.get_ref<const std::string&>(), where);
}

std::u16string MachineReader::Text(std::string_view utf8, const std::string& where) const {
  return FromUtf8(utf8, sourceName_ + ": " + where);
}

void LoadPrintersSection(const MachineReader& reader, const nlohmann::json& value) {
  const nlohmann::json& printers = reader.ExpectArray(value, "printers");
  for (std::size_t i = 0; i < printers.size(); ++i) {
    const std::string where = Index("printers", i);
    const nlohmann::json& printer = reader.ExpectObject(printers[i], where);
    reader.ExpectKeys(printer, where, {"name", "port", "driver"});
    win32::Spooler().AddPrinter({OptionalString(reader, printer, "name", where),
                                 OptionalString(reader, printer, "port", where),
                                 OptionalString(reader, printer, "driver", where)});
  }
}

void LoadPortsSection(const MachineReader& reader, const nlohmann::json& value) {
  const nlohmann::json& ports = reader.ExpectArray(value, "ports");
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const std::string where = Index("ports", i);
    const nlohmann::json& port = reader.ExpectObject(ports[i], where);
    reader.ExpectKeys(port, where, {"name", "monitor"});
    // A port record has no key for the description, so that field is null.
    win32::Spooler().AddPort({OptionalString(reader, port, "name", where),
                              OptionalString(reader, port, "monitor", where), std::nullopt});
  }
}

void LoadRegistrySection(const MachineReader& reader, const nlohmann::json& value) {
  const nlohmann::json& keys = reader.ExpectObject(value, "registry");
  for (const auto& [path, values] : keys.items()) {
    const std::string where = "registry." + path;
    const std::u16string fullPath = reader.Text(path, "registry: a key path");
    // In "HKEY_LOCAL_MACHINE\SYSTEM" the first backslash is at 18: the hive name is the 18
    // characters before it and the key path is "SYSTEM". Without a backslash substr takes the
    // whole text as the hive name, and the key path is empty.
    const std::size_t separator = fullPath.find(u'\\');
    const std::optional<HKEY> hive = win32::HiveFromName(fullPath.substr(0, separator));
    if (!hive) {
      reader.Fail(where, "a key path begins with a hive such as HKEY_LOCAL_MACHINE");
    }
    const std::u16string keyPath =
        separator == std::u16string::npos ? u"" : fullPath.substr(separator + 1);
    // Created ahead of the loop over its values, so that a key given with an empty object is
    // created too.
    win32::Registry().CreateKey(*hive, keyPath);
    for (const auto& [name, data] : reader.ExpectObject(values, where).items()) {
      const std::u16string text = reader.ExpectString(data, where + "." + name);
      win32::Registry().SetString(*hive, keyPath, reader.Text(name, where + ": a value name"),
                                  text);
    }
  }
}

}  // namespace host
