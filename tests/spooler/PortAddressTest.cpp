#include <gtest/gtest.h>

#include <ostream>

#include "spooler/PortAddress.h"
#include "tests/support/MachineTest.h"
#include "tests/support/RowName.h"
#include "win32/WinError.h"

namespace {

using testing_support::kPortsKey;
using testing_support::MachineTest;

class GetIpAddressFromPortNameTest : public MachineTest {
 protected:
  static std::u16string Lookup(const std::u16string& port) {
    std::u16string address;
    const std::u16string result = GetIpAddressFromPortName(port, address);
    EXPECT_EQ(result, address);
    return result;
  }
  static std::size_t Closes() {
    return win32::Registry().CallCount(win32::RegistryCall::RegCloseKey);
  }
};

TEST_F(GetIpAddressFromPortNameTest, ReadsHostNameAsConfigured) {
  SetHostName(u"IP_10.0.0.5", u"10.0.0.5");
  SetHostName(u"laser", u" Laser-1.office.example ");
  EXPECT_EQ(Lookup(u"IP_10.0.0.5"), u"10.0.0.5");
  EXPECT_EQ(Lookup(u"laser"), u" Laser-1.office.example ");
  EXPECT_EQ(Lookup(u"LASER"), u" Laser-1.office.example ");  // key names ignore case
  EXPECT_EQ(win32::Registry().OpenKeyCount(), 0u);
}

TEST_F(GetIpAddressFromPortNameTest, OpensTheKeyForReadingAndReadsInto260ZeroedBytes) {
  SetHostName(u"IP_10.0.0.5", u"10.0.0.5");
  Lookup(u"IP_10.0.0.5");
  const auto opens = win32::Registry().OpenCalls();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].path, std::u16string(u"HKEY_LOCAL_MACHINE\\") + kPortsKey + u"IP_10.0.0.5");
  EXPECT_EQ(opens[0].options, 0u);
  EXPECT_EQ(opens[0].access, KEY_READ);
  const auto queries = win32::Registry().QueryCalls();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].valueName, u"HostName");
  EXPECT_EQ(queries[0].sizeIn, 260u);
  EXPECT_EQ(queries[0].typeIn, REG_SZ);
  EXPECT_TRUE(queries[0].bufferWasZeroed);
  EXPECT_EQ(Closes(), 1u);
}

struct FallbackCase {
  const char* name;
  bool createKey;
  std::optional<std::vector<BYTE>> hostName;  // raw REG_SZ data
  std::size_t closes;
};

void PrintTo(const FallbackCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<BYTE> Utf16Bytes(const std::u16string& text, bool terminated) {
  std::vector<BYTE> bytes;
  for (const char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  if (terminated) {
    bytes.insert(bytes.end(), {0, 0});
  }
  return bytes;
}

class FallsBackToThePortName : public GetIpAddressFromPortNameTest,
                               public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallsBackToThePortName, AndClosesWhatItOpened) {
  const FallbackCase& c = GetParam();
  const std::u16string key = std::u16string(kPortsKey) + u"P1";
  if (c.createKey) {
    win32::Registry().CreateKey(HKEY_LOCAL_MACHINE, key);
  }
  if (c.hostName) {
    win32::Registry().SetValue(HKEY_LOCAL_MACHINE, key, u"HostName", REG_SZ, *c.hostName);
  }
  EXPECT_EQ(Lookup(u"P1"), u"P1");
  EXPECT_EQ(Closes(), c.closes);
  EXPECT_EQ(win32::Registry().OpenKeyCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FallsBackToThePortName,
    ::testing::Values(FallbackCase{"no_key", false, std::nullopt, 0},
                      FallbackCase{"no_value", true, std::nullopt, 1},
                      FallbackCase{"empty_value", true, Utf16Bytes(u"", true), 1},
                      FallbackCase{"no_data_at_all", true, std::vector<BYTE>(), 1},
                      FallbackCase{"nul_first", true,
                                   Utf16Bytes(std::u16string(1, u'\0') + u"x", true), 1},
                      FallbackCase{"130_characters_and_nul", true,
                                   Utf16Bytes(std::u16string(130, u'a'), true), 1}),
    testing_support::RowName());

TEST_F(GetIpAddressFromPortNameTest, TextFillsTheBufferAtMost) {
  const std::u16string longest(129, u'h');
  SetHostName(u"P129", longest);
  EXPECT_EQ(Lookup(u"P129"), longest);

  // 260 bytes without a NUL: all 130 code units, nothing beyond.
  const std::u16string full(130, u'f');
  win32::Registry().SetValue(HKEY_LOCAL_MACHINE, std::u16string(kPortsKey) + u"P130", u"HostName",
                             REG_SZ, Utf16Bytes(full, false));
  EXPECT_EQ(Lookup(u"P130"), full);

  // A value stored without its NUL is read up to the buffer's zeros.
  win32::Registry().SetValue(HKEY_LOCAL_MACHINE, std::u16string(kPortsKey) + u"P3", u"HostName",
                             REG_SZ, Utf16Bytes(u"abc", false));
  EXPECT_EQ(Lookup(u"P3"), u"abc");
}

TEST_F(GetIpAddressFromPortNameTest, FailedReadKeepsWhatTheCallerPassedAndStillCloses) {
  SetHostName(u"P1", u"10.0.0.1");
  win32::Registry().FailNextCall(win32::RegistryCall::RegQueryValueExW,
                                 static_cast<LSTATUS>(ERROR_INVALID_HANDLE));
  std::u16string address = u"kept";
  EXPECT_EQ(GetIpAddressFromPortName(u"P1", address), u"kept");
  EXPECT_EQ(Closes(), 1u);
}

TEST_F(GetIpAddressFromPortNameTest, TypeOfTheValueIsNotExamined) {
  win32::Registry().SetValue(HKEY_LOCAL_MACHINE, std::u16string(kPortsKey) + u"P1", u"HostName",
                             REG_BINARY, Utf16Bytes(u"10.0.0.1", true));
  EXPECT_EQ(Lookup(u"P1"), u"10.0.0.1");
}

}  // namespace
