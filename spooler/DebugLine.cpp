#include "spooler/DebugLine.h"

#include "win32/DebugOutput.h"

namespace {

void AppendDecimal(std::u16string& out, std::int32_t value) {
  const std::string digits = std::to_string(value);
  out.append(digits.begin(), digits.end());
}

}  // namespace

std::u16string FormatDebugLine(std::u16string_view format,
                               std::initializer_list<DebugLineArgument> arguments) {
  std::u16string out;
  const DebugLineArgument* next = arguments.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%' || i + 1 == format.size()) {
      out.push_back(format[i]);
      continue;
    }
    std::u16string_view conversion = format.substr(i + 1, 1);
    if (format.substr(i + 1, 2) == u"ld") {
      conversion = format.substr(i + 1, 2);
    }
    if (conversion == u"%") {
      out.push_back(u'%');
    } else if ((conversion == u"s" || conversion == u"d" || conversion == u"ld") &&
               next != arguments.end()) {
      if (const auto* text = std::get_if<std::u16string_view>(next)) {
        out.append(*text);
      } else {
        AppendDecimal(out, std::get<std::int32_t>(*next));
      }
      ++next;
    } else {
      out.push_back(u'%');
      continue;
    }
    i += conversion.size();
  }
  return out;
}

void WriteDebugLine(std::u16string_view format,
                    std::initializer_list<DebugLineArgument> arguments) {
  const std::u16string line = FormatDebugLine(format, arguments);
  OutputDebugStringW(line.c_str());
}
