#include <gtest/gtest.h>

#include <ostream>

#include "spooler/NetworkPrinterType.h"
#include "tests/support/FailingArrayNew.h"
#include "tests/support/MachineTest.h"
#include "tests/support/RowName.h"
#include "win32/WinError.h"

namespace {

using testing_support::MachineTest;

constexpr char16_t kNoMatch[] =
    u"\nSpoolerWrapper::IsNetworkPrinterType[All matches and guess failed]: cstrPortNameToCheck=";

std::u16string NoMatchLine(const std::u16string& name) {
  return kNoMatch + name + u"\n";
}

std::u16string BestGuessLine(const std::u16string& name, const std::u16string& upperMonitor) {
  return u"\nSpoolerWrapper::IsNetworkPrinterType[Best Guess - WSD Port]: cstrPortNameToCheck=" +
         name + u", cstrPortMonitorNameFromEnum=" + upperMonitor + u"\n";
}

// What one check gave: its result and both out-parameters, which start from
// sentinels so that an untouched one shows.
struct Outcome {
  BOOL result;
  std::u16string monitor;
  std::int32_t isUSB;
};

constexpr char16_t kUntouched[] = u"(untouched)";
constexpr std::int32_t kUntouchedFlag = 77;

Outcome Check(const std::u16string& name) {
  std::u16string text = name;
  Outcome outcome{-1, kUntouched, kUntouchedFlag};
  outcome.result = IsNetworkPrinterType(text.data(), outcome.monitor, outcome.isUSB);
  return outcome;
}

class IsNetworkPrinterTypeTest : public MachineTest {};

TEST_F(IsNetworkPrinterTypeTest, NullNameEnumeratesNothingAndTouchesNothing) {
  AddPort(u"IP_10.0.0.5", u"TCPMON.DLL");
  std::u16string monitor = kUntouched;
  std::int32_t isUSB = kUntouchedFlag;
  EXPECT_EQ(IsNetworkPrinterType(nullptr, monitor, isUSB), FALSE);
  EXPECT_EQ(monitor, kUntouched);
  EXPECT_EQ(isUSB, kUntouchedFlag);
  EXPECT_EQ(PortEnumerations(), 0u);
  EXPECT_TRUE(debug_.Lines().empty());
}

struct MonitorCase {
  const char* name;
  std::optional<std::u16string> monitor;  // nothing: a null pointer in the record
  BOOL result;
  std::u16string monitorOut;
  std::int32_t isUSB;
  std::u16string line;  // the one debug line expected, empty for none
};

void PrintTo(const MonitorCase& c, std::ostream* out) {
  *out << c.name;
}

class MonitorOfMatchingPort : public IsNetworkPrinterTypeTest,
                              public ::testing::WithParamInterface<MonitorCase> {};

TEST_P(MonitorOfMatchingPort, DecidesAsItsNameSays) {
  const MonitorCase& c = GetParam();
  AddPort(u"IP_10.0.0.5", c.monitor);
  const Outcome outcome = Check(u"IP_10.0.0.5");
  EXPECT_EQ(outcome.result, c.result);
  EXPECT_EQ(outcome.monitor, c.monitorOut);
  EXPECT_EQ(outcome.isUSB, c.isUSB);
  EXPECT_EQ(debug_.Lines(),
            c.line.empty() ? std::vector<std::u16string>() : std::vector<std::u16string>{c.line});
}

const std::u16string kName = u"IP_10.0.0.5";

INSTANTIATE_TEST_SUITE_P(
    Monitors, MonitorOfMatchingPort,
    ::testing::Values(
        MonitorCase{"tcpmon", u"TCPMON.DLL", TRUE, u"TCPMON.DLL", kUntouchedFlag, u""},
        MonitorCase{"tcpmon_lower", u"tcpmon.dll", TRUE, u"tcpmon.dll", kUntouchedFlag, u""},
        MonitorCase{"wsd", u"WSD Port Monitor", TRUE, u"WSD Port Monitor", kUntouchedFlag, u""},
        MonitorCase{"wsd_mixed", u"wsd PORT monitor", TRUE, u"wsd PORT monitor", kUntouchedFlag,
                    u""},
        MonitorCase{"usb", u"USB Print Monitor", FALSE, u"USB Print Monitor", 1, u""},
        MonitorCase{"usb_mixed", u"uSb pRINT mONITOR", FALSE, u"uSb pRINT mONITOR", 1, u""},
        MonitorCase{"dynamic", u"Dynamic Print Monitor", FALSE, u"Dynamic Print Monitor", 1, u""},
        MonitorCase{"wsd_guess", u"my wsd monitor", TRUE, u"WSD Port Monitor", kUntouchedFlag,
                    BestGuessLine(kName, u"MY WSD MONITOR")},
        MonitorCase{"tcpmon_blank", u"TCPMON.DLL ", FALSE, u"TCPMON.DLL ", kUntouchedFlag,
                    NoMatchLine(kName)},
        MonitorCase{"local", u"Local Port", FALSE, u"Local Port", kUntouchedFlag,
                    NoMatchLine(kName)},
        MonitorCase{"null_monitor", std::nullopt, FALSE, u"", kUntouchedFlag, NoMatchLine(kName)}),
    testing_support::RowName());

TEST_F(IsNetworkPrinterTypeTest, NameMatchesWholeAndIgnoringCaseOnly) {
  AddPort(u"IP_10.0.0.5", u"TCPMON.DLL");
  EXPECT_EQ(Check(u"ip_10.0.0.5").result, TRUE);
  EXPECT_EQ(Check(u"IP_10.0.0").result, FALSE);
  EXPECT_EQ(Check(u"IP_10.0.0.55").result, FALSE);
  EXPECT_EQ(debug_.Lines(),
            (std::vector<std::u16string>{NoMatchLine(u"IP_10.0.0"), NoMatchLine(u"IP_10.0.0.55")}));
}

TEST_F(IsNetworkPrinterTypeTest, CaseIsIgnoredForAsciiLettersOnly) {
  AddPort(u"\u00C91", u"TCPMON.DLL");
  AddPort(u"P", u"wsd \u00E9");
  EXPECT_EQ(Check(u"\u00E91").result, FALSE);
  const Outcome guess = Check(u"p");
  EXPECT_EQ(guess.result, TRUE);
  EXPECT_EQ(debug_.Lines(), (std::vector<std::u16string>{NoMatchLine(u"\u00E91"),
                                                         BestGuessLine(u"p", u"WSD \u00E9")}));
}

TEST_F(IsNetworkPrinterTypeTest, UndecidingRecordDoesNotEndTheSearch) {
  AddPort(u"IP_10.0.0.5", u"Local Port");
  AddPort(u"IP_10.0.0.5", u"TCPMON.DLL");
  const Outcome outcome = Check(u"IP_10.0.0.5");
  EXPECT_EQ(outcome.result, TRUE);
  EXPECT_EQ(outcome.monitor, u"TCPMON.DLL");
  EXPECT_TRUE(debug_.Lines().empty());
}

TEST_F(IsNetworkPrinterTypeTest, LastMatchingUndecidingMonitorIsLeftBehind) {
  AddPort(u"P", u"First Monitor");
  AddPort(u"Q", u"TCPMON.DLL");
  AddPort(u"p", u"Second Monitor");
  const Outcome outcome = Check(u"P");
  EXPECT_EQ(outcome.result, FALSE);
  EXPECT_EQ(outcome.monitor, u"Second Monitor");
  EXPECT_EQ(outcome.isUSB, kUntouchedFlag);
  EXPECT_EQ(debug_.Lines(), std::vector<std::u16string>{NoMatchLine(u"P")});
}

TEST_F(IsNetworkPrinterTypeTest, EmptyNameAndEmptyListStillEnumerate) {
  EXPECT_EQ(Check(u"").result, FALSE);
  AddPort(u"IP_10.0.0.5", u"TCPMON.DLL");
  EXPECT_EQ(Check(u"").result, FALSE);
  EXPECT_EQ(PortEnumerations(), 4u);  // a size query and a fetch each time
  EXPECT_EQ(debug_.Lines(), (std::vector<std::u16string>{NoMatchLine(u""), NoMatchLine(u"")}));
  EXPECT_EQ(debug_.Lines()[0],
            u"\nSpoolerWrapper::IsNetworkPrinterType[All matches and guess failed]: "
            u"cstrPortNameToCheck=\n");
}

TEST_F(IsNetworkPrinterTypeTest, NullBufferWritesItsLineThenNoMatch) {
  AddPort(u"IP_10.0.0.5", u"TCPMON.DLL");
  testing_support::FailNextNothrowArrayNews(1);
  const Outcome outcome = Check(u"IP_10.0.0.5");
  EXPECT_EQ(outcome.result, FALSE);
  EXPECT_EQ(outcome.monitor, kUntouched);
  EXPECT_EQ(outcome.isUSB, kUntouchedFlag);
  EXPECT_EQ(PortEnumerations(), 1u);  // no fetch without a buffer
  EXPECT_EQ(debug_.Lines(), (std::vector<std::u16string>{
                                u"\nSpoolerWrapper::IsNetworkPrinterType: lpPortInfo is null!!\n",
                                NoMatchLine(u"IP_10.0.0.5")}));
}

TEST_F(IsNetworkPrinterTypeTest, PortAddedBetweenTheCallsFailsTheFetch) {
  AddPort(u"IP_10.0.0.5", u"TCPMON.DLL");
  win32::Spooler().AfterNextCall(win32::SpoolerCall::EnumPortsW,
                                 [] { AddPort(u"IP_10.0.0.6", u"TCPMON.DLL"); });
  const Outcome outcome = Check(u"IP_10.0.0.5");
  EXPECT_EQ(outcome.result, FALSE);
  EXPECT_EQ(outcome.monitor, kUntouched);
  EXPECT_EQ(PortEnumerations(), 2u);  // not retried
  EXPECT_EQ(debug_.Lines(),
            (std::vector<std::u16string>{
                u"\nSpoolerWrapper::IsNetworkPrinterType: EnumPorts Failed: dwLastError=122\n",
                NoMatchLine(u"IP_10.0.0.5")}));
}

TEST_F(IsNetworkPrinterTypeTest, FailedFetchReportsItsOwnError) {
  AddPort(u"IP_10.0.0.5", u"TCPMON.DLL");
  win32::Spooler().AfterNextCall(win32::SpoolerCall::EnumPortsW, [] {
    win32::Spooler().FailNextCall(win32::SpoolerCall::EnumPortsW, RPC_S_SERVER_UNAVAILABLE);
  });
  EXPECT_EQ(Check(u"IP_10.0.0.5").result, FALSE);
  ASSERT_EQ(debug_.Lines().size(), 2u);
  EXPECT_EQ(debug_.Lines()[0],
            u"\nSpoolerWrapper::IsNetworkPrinterType: EnumPorts Failed: dwLastError=1722\n");
}

}  // namespace
