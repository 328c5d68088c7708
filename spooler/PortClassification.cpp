#include <cstdlib>
#include <string>

#include "spooler/DebugLine.h"
#include "spooler/SpoolerEnumeration.h"
#include "spooler/SpoolerHelper.h"
#include "spooler/TextCompare.h"

namespace {

struct MonitorRule {
  std::u16string_view monitorContains;
  PORT_TYPE portType;
};

// Tried from top to bottom; the first that the monitor name contains decides.
constexpr MonitorRule kMonitorRules[] = {
    {u"USB Print", PORT_TYPE_LOCAL},
    {u"Dynamic Print", PORT_TYPE_LOCAL},
    {u"TCPMON.DLL", PORT_TYPE_TCPIP},
    {u"WSD", PORT_TYPE_WSD},
};

// The name's first token at "_", leading underscores skipped.
std::u16string FirstToken(const std::u16string& name) {
  const std::size_t start = std::min(name.find_first_not_of(u'_'), name.size());
  const std::size_t end = std::min(name.find(u'_', start), name.size());
  return name.substr(start, end - start);
}

// A group of digits as _wtoi reads it.
int GroupValue(std::u16string_view digits) {
  int value = 0;
  for (const char16_t digit : digits) {
    value = value * 10 + (digit - u'0');
  }
  return value;
}

}  // namespace

bool SpoolerHelper::GetPortType(std::u16string strPortName, PORT_TYPE& portType) {
  if (strPortName.empty()) {
    return false;
  }

  const SpoolerEnumeration ports = EnumeratePorts([](DWORD lastError) {
    WriteDebugLine(u"\nSpoolerWrapper::GetPortType: EnumPorts size query failed: dwLastError=%ld\n",
                   {static_cast<std::int32_t>(lastError)});
  });
  for (const PORT_INFO_2W& port : ports.Records<PORT_INFO_2W>()) {
    if (FieldText(port.pPortName).find(strPortName) == std::u16string_view::npos) {
      continue;
    }
    const std::u16string_view monitor = FieldText(port.pMonitorName);
    for (const MonitorRule& rule : kMonitorRules) {
      if (monitor.find(rule.monitorContains) != std::u16string_view::npos) {
        portType = rule.portType;
        return true;
      }
    }
  }

  if (strPortName.starts_with(u"WSD-")) {
    portType = PORT_TYPE_WSD;
    return true;
  }
  const std::u16string token = FirstToken(strPortName);
  if (IsIPAddress(token.c_str())) {
    portType = PORT_TYPE_TCPIP;
    return true;
  }
  return false;
}

bool SpoolerHelper::IsIPAddress(const char16_t* ipAddress) {
  if (ipAddress == nullptr) {
    return false;
  }
  const std::u16string_view text(ipAddress);
  if (text.size() < 7 || text.size() > 15 || text[0] == u'0') {
    return false;
  }
  std::u16string_view groups[4];
  std::size_t digitsInGroup = 0;
  std::size_t dots = 0;
  std::size_t groupStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsNumber(text[i]) && digitsInGroup < 3) {
      ++digitsInGroup;
    } else if (text[i] == u'.' && digitsInGroup > 0 && dots < 3) {
      groups[dots++] = text.substr(groupStart, i - groupStart);
      digitsInGroup = 0;
      groupStart = i + 1;
    } else {
      return false;
    }
  }
  if (dots != 3 || digitsInGroup == 0) {
    return false;
  }
  groups[3] = text.substr(groupStart);
  for (const std::u16string_view group : groups) {
    if (GroupValue(group) > 255) {
      return false;
    }
  }
  return true;
}

bool SpoolerHelper::IsNumber(char16_t c) {
  return c >= u'0' && c <= u'9';
}
