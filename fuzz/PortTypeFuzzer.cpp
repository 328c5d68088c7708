// SpoolerHelper::GetPortType over generated port lists, against a model of
// the classification.
//
// The input: one byte of flags, then lines split at '\n'. The first line is
// the requested name, each further line a port, "name\tmonitor"; a line
// without a tab has no monitor (a null pointer), and a field that is exactly
// "\x7F" is null too. Every byte is one code unit, NUL included.
// Flags: bit 0 fails the size query, bit 1 the fetch, bit 2 adds a port
// between the two calls (which fails the fetch as well).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/DottedQuad.h"
#include "fuzz/FuzzCheck.h"
#include "spooler/SpoolerHelper.h"
#include "win32/Machine.h"
#include "win32/WinError.h"

namespace {

using win32::PortEntry;
using win32::SpoolerCall;

std::optional<std::u16string> Field(std::u16string_view text) {
  if (text == u"\x7F") {
    return std::nullopt;
  }
  return std::u16string(text);
}

// What the spooler hands out for a field: its text up to the first NUL.
std::u16string_view Listed(const std::optional<std::u16string>& field) {
  return field ? std::u16string_view(field->c_str()) : std::u16string_view();
}

struct Classification {
  bool classified;
  PORT_TYPE portType;
};

// The classification by the rules, from the ports that the fetch delivered.
Classification Expected(const std::u16string& name, const std::vector<PortEntry>& listed) {
  if (name.empty()) {
    return {false, PORT_TYPE_UNKNOWN};
  }
  struct Rule {
    std::u16string_view contains;
    PORT_TYPE portType;
  };
  const Rule rules[] = {{u"USB Print", PORT_TYPE_LOCAL},
                        {u"Dynamic Print", PORT_TYPE_LOCAL},
                        {u"TCPMON.DLL", PORT_TYPE_TCPIP},
                        {u"WSD", PORT_TYPE_WSD}};
  for (const PortEntry& port : listed) {
    if (Listed(port.name).find(name) == std::u16string_view::npos) {
      continue;
    }
    for (const Rule& rule : rules) {
      if (Listed(port.monitorName).find(rule.contains) != std::u16string_view::npos) {
        return {true, rule.portType};
      }
    }
  }
  if (name.starts_with(u"WSD-")) {
    return {true, PORT_TYPE_WSD};
  }
  const std::size_t start = std::min(name.find_first_not_of(u'_'), name.size());
  const std::size_t end = std::min(name.find(u'_', start), name.size());
  // The token is handed on as NUL-terminated text.
  const std::u16string token = name.substr(start, end - start);
  if (fuzzing::IsDottedQuad(std::u16string_view(token.c_str()))) {
    return {true, PORT_TYPE_TCPIP};
  }
  return {false, PORT_TYPE_UNKNOWN};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::uint8_t flags = data[0];
  const std::u16string input(data + 1, data + size);

  std::vector<std::u16string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = input.find(u'\n', start);
    lines.push_back(std::u16string_view(input).substr(start, end - start));
    if (end == std::u16string::npos) {
      break;
    }
    start = end + 1;
  }
  const std::u16string name(lines.front());
  std::vector<PortEntry> ports;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t tab = lines[i].find(u'\t');
    ports.push_back(
        {Field(lines[i].substr(0, tab)),
         tab == std::u16string_view::npos ? std::nullopt : Field(lines[i].substr(tab + 1)),
         std::nullopt});
  }

  win32::ResetMachine();
  win32::Spooler().SetPorts(ports);
  if (flags & 1) {
    win32::Spooler().FailNextCall(SpoolerCall::EnumPortsW, ERROR_NOT_ENOUGH_MEMORY);
  }
  if (flags & 6) {
    win32::Spooler().AfterNextCall(SpoolerCall::EnumPortsW, [flags] {
      if (flags & 2) {
        win32::Spooler().FailNextCall(SpoolerCall::EnumPortsW, RPC_S_SERVER_UNAVAILABLE);
      }
      if (flags & 4) {
        win32::Spooler().AddPort({u"late", u"TCPMON.DLL", std::nullopt});
      }
    });
  }
  // A failed size query leaves a buffer of no bytes, which holds no port; a
  // failed fetch leaves the list unread. Either way only the name decides.
  const bool listRead = (flags & 7) == 0;

  SpoolerHelper helper;
  PORT_TYPE portType = PORT_TYPE_UNKNOWN;
  const bool classified = helper.GetPortType(name, portType);
  const Classification expected = Expected(name, listRead ? ports : std::vector<PortEntry>());
  if (classified != expected.classified || portType != expected.portType) {
    fuzzing::Fail("GetPortType(\"" + fuzzing::Printable(name) + "\") gave " +
                  (classified ? "true" : "false") + " and " + std::to_string(portType) +
                  ", expected " + (expected.classified ? "true" : "false") + " and " +
                  std::to_string(expected.portType));
  }
  const std::size_t calls = win32::Spooler().CallCount(SpoolerCall::EnumPortsW);
  if (calls != (name.empty() ? 0u : 2u)) {
    fuzzing::Fail("GetPortType made " + std::to_string(calls) + " port enumerations");
  }
  return 0;
}
