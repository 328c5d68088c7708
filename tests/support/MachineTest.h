#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/DebugLineRecorder.h"
#include "win32/Machine.h"

namespace testing_support {

inline constexpr char16_t kPortsKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\";

// A test on a fresh stand-in machine, with every debug line recorded.
class MachineTest : public ::testing::Test {
 protected:
  MachineTest() { win32::ResetMachine(); }
  ~MachineTest() override { win32::ResetMachine(); }

  static void AddPort(std::optional<std::u16string> name, std::optional<std::u16string> monitor) {
    win32::Spooler().AddPort({std::move(name), std::move(monitor), std::nullopt});
  }
  static void AddPrinter(std::optional<std::u16string> port,
                         std::optional<std::u16string> driver = u"Generic PCL") {
    win32::Spooler().AddPrinter({u"Printer", std::move(port), std::move(driver)});
  }
  // A port's "HostName" under the standard TCP/IP port monitor.
  static void SetHostName(const std::u16string& port, const std::u16string& hostName) {
    win32::Registry().SetString(HKEY_LOCAL_MACHINE, kPortsKey + port, u"HostName", hostName);
  }
  static std::size_t PortEnumerations() {
    return win32::Spooler().CallCount(win32::SpoolerCall::EnumPortsW);
  }

  DebugLineRecorder debug_;
};

}  // namespace testing_support
