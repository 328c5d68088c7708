#include <cstdint>
#include <limits>
#include <set>

#include "host/MachineSections.h"
#include "win32/ImmState.h"

namespace host {
namespace {

// An unsigned integer field no larger than the limit, or the fallback when
// the field is left out.
std::uint64_t UnsignedField(const MachineReader& reader, const nlohmann::json& record,
                            std::string_view key, const std::string& where, std::uint64_t limit,
                            std::uint64_t fallback) {
  const auto found = record.find(key);
  if (found == record.end()) {
    return fallback;
  }
  const std::string field = where + "." + std::string(key);
  if (!found->is_number_unsigned() || found->get<std::uint64_t>() > limit) {
    reader.Fail(field, "expected an integer from 0 to " + std::to_string(limit) + ", found " +
                           found->dump());
  }
  return found->get<std::uint64_t>();
}

bool BooleanField(const MachineReader& reader, const nlohmann::json& record, std::string_view key,
                  const std::string& where, bool fallback) {
  const auto found = record.find(key);
  if (found == record.end()) {
    return fallback;
  }
  if (!found->is_boolean()) {
    reader.Fail(where + "." + std::string(key),
                std::string("expected true or false, found ") + found->type_name());
  }
  return found->get<bool>();
}

}  // namespace

// "windows": [ { "handle": 4242, "context": true, "conversion": 8, "sentence": 0,
//                "status_fails": false } ]; only the handle must be given.
void LoadWindowsSection(const MachineReader& reader, const nlohmann::json& value) {
  const nlohmann::json& windows = reader.ExpectArray(value, "windows");
  std::set<std::uint64_t> handles;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const std::string where = "windows[" + std::to_string(i) + "]";
    const nlohmann::json& window = reader.ExpectObject(windows[i], where);
    reader.ExpectKeys(window, where,
                      {"handle", "context", "conversion", "sentence", "status_fails"});
    if (!window.contains("handle")) {
      reader.Fail(where, "a window needs its \"handle\"");
    }
    const std::uint64_t handle = UnsignedField(reader, window, "handle", where,
                                               std::numeric_limits<std::uintptr_t>::max(), 0);
    if (handle == 0) {
      reader.Fail(where + ".handle", "a window's handle is not 0");
    }
    if (!handles.insert(handle).second) {
      reader.Fail(where + ".handle", "the handle " + std::to_string(handle) + " is given twice");
    }
    constexpr std::uint64_t kDword = std::numeric_limits<DWORD>::max();
    win32::Imm().AddWindow({
        reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle)),
        BooleanField(reader, window, "context", where, true),
        static_cast<DWORD>(UnsignedField(reader, window, "conversion", where, kDword, 0)),
        static_cast<DWORD>(UnsignedField(reader, window, "sentence", where, kDword, 0)),
        BooleanField(reader, window, "status_fails", where, false),
    });
  }
}

}  // namespace host
