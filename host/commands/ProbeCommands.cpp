#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "host/MachineOptions.h"
#include "host/commands/Commands.h"
#include "interface/NativeHelper.h"

namespace host {
namespace {

const char* Answer(bool value) {
  return value ? "true" : "false";
}

int RunProbes(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
  const PreparedMachine machine = PrepareMachine(commandLine, err);
  NativeWrapper::NativeHelper helper;
  // One call at a time, in this order: each one probes the machine anew.
  out << "IsOcrInstalled " << Answer(helper.IsOcrInstalled()) << '\n';
  out << "IsIdrsInstalled " << Answer(helper.IsIdrsInstalled()) << '\n';
  out << "IsKelInstalled " << Answer(helper.IsKelInstalled()) << '\n';
  out << "IsKEL2Installed " << Answer(helper.IsKEL2Installed()) << '\n';
  out << "IsDocSupported " << Answer(helper.IsDocSupported()) << '\n';
  return 0;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// A window handle in decimal or as 0x and hex digits, up to the width of a
// pointer.
std::uintptr_t ParseWindowHandle(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::uintptr_t base = hex ? 16 : 10;
  const std::string digits = hex ? text.substr(2) : text;
  std::uintptr_t value = 0;
  for (const char c : digits) {
    const int digit = DigitValue(c);
    if (digit < 0 || static_cast<std::uintptr_t>(digit) >= base) {
      throw UsageError("'" + text +
                       "' is not a window handle: give it in decimal or as 0x and hex digits");
    }
    if (value >
        (std::numeric_limits<std::uintptr_t>::max() - static_cast<std::uintptr_t>(digit)) / base) {
      throw UsageError("the window handle '" + text + "' is too large");
    }
    value = value * base + static_cast<std::uintptr_t>(digit);
  }
  if (digits.empty()) {
    throw UsageError("'" + text +
                     "' is not a window handle: give it in decimal or as 0x and hex digits");
  }
  return value;
}

int RunIme(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
  // The handle is checked before the machine is read, so that a mistake in
  // either is reported on its own.
  const std::uintptr_t handle = ParseWindowHandle(commandLine.Arguments().at(0));
  const PreparedMachine machine = PrepareMachine(commandLine, err);
  NativeWrapper::NativeHelper helper;
  const System::IntPtr window(reinterpret_cast<void*>(handle));
  out << Answer(helper.CheckIMEForAlphaNumeric(window)) << '\n';
  return 0;
}

}  // namespace

Command ProbesCommand() {
  return {"probes",
          "probes [--machine FILE]",
          "probe the OCR components: each probe method's name, a space, true or false",
          {kMachineOption},
          0,
          0,
          RunProbes};
}

Command ImeCommand() {
  return {"ime",
          "ime HANDLE [--machine FILE]",
          "print true when the window's input method is in alphanumeric mode, else false",
          {kMachineOption},
          1,
          1,
          RunIme};
}

}  // namespace host
