#include <gtest/gtest.h>

#include "spooler/SpoolerHelper.h"
#include "tests/support/FailingArrayNew.h"
#include "tests/support/MachineTest.h"
#include "tests/support/RowName.h"
#include "win32/Spooler.h"
#include "win32/WinError.h"

namespace {

using testing_support::MachineTest;

using Listing = std::vector<std::pair<std::u16string, std::u16string>>;

class LoadSpoolerListTest : public MachineTest {
 protected:
  static Listing Listed(const std::list<PrinterInfo>& printers) {
    Listing listing;
    for (const PrinterInfo& info : printers) {
      listing.emplace_back(info.m_wsPortName, info.m_wsIpAddress);
    }
    return listing;
  }
  static std::vector<win32::SpoolerCallRecord> PrinterCalls() {
    std::vector<win32::SpoolerCallRecord> calls;
    for (const auto& call : win32::Spooler().Calls()) {
      if (call.call == win32::SpoolerCall::EnumPrintersW) {
        calls.push_back(call);
      }
    }
    return calls;
  }
};

TEST_F(LoadSpoolerListTest, NoPrinterStillFetchesWithAnEmptyBuffer) {
  std::list<PrinterInfo> printers;
  EXPECT_TRUE(SpoolerHelper().LoadSpoolerList(printers));
  EXPECT_TRUE(printers.empty());
  EXPECT_TRUE(debug_.Lines().empty());
  const auto calls = PrinterCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].hadBuffer);
  EXPECT_TRUE(calls[1].hadBuffer);
  EXPECT_EQ(calls[1].cbBuf, 0u);
}

TEST_F(LoadSpoolerListTest, ConfirmedPortGivesItsHostName) {
  AddPort(u"IP_10.0.0.5", u"TCPMON.DLL");
  SetHostName(u"IP_10.0.0.5", u"printer-1.example");
  AddPrinter(u"IP_10.0.0.5");
  std::list<PrinterInfo> printers;
  EXPECT_TRUE(SpoolerHelper().LoadSpoolerList(printers));
  EXPECT_EQ(Listed(printers), (Listing{{u"IP_10.0.0.5", u"printer-1.example"}}));
  // The size query's line, then the classification's own.
  ASSERT_EQ(debug_.Lines().size(), 2u);
  EXPECT_EQ(debug_.Lines()[0], u"EnumPrinters Error, 122");
  EXPECT_EQ(PortEnumerations(), 4u);  // classification and monitor check, two calls each
  // Every query asks the local machine (no server name) at level 2, and the
  // printer queries ask for the local printers alone.
  for (const win32::SpoolerCallRecord& call : win32::Spooler().Calls()) {
    EXPECT_EQ(call.level, 2u);
    EXPECT_FALSE(call.hadName);
    if (call.call == win32::SpoolerCall::EnumPrintersW) {
      EXPECT_EQ(call.flags, PRINTER_ENUM_LOCAL);
    }
  }
}

TEST_F(LoadSpoolerListTest, FiltersByPortNameAndDriverNameCaseSensitively) {
  const std::u16string ports[] = {u"FILE:",   u"file:",  u"LPT1:",   u"LPTX", u"COM3:",
                                  u"COMPANY", u"IP_FAX", u"IP_FAX2", u"Com1"};
  for (const auto& port : ports) {
    AddPort(port, u"TCPMON.DLL");
  }
  for (const auto& port : {u"FILE:", u"file:", u"LPT1:", u"LPTX", u"COM3:", u"COMPANY", u"Com1"}) {
    AddPrinter(port);
  }
  AddPrinter(u"IP_FAX", u"Brother network pc fax v2");
  AddPrinter(u"IP_FAX2", u"Network PC Fax");
  std::list<PrinterInfo> printers;
  EXPECT_TRUE(SpoolerHelper().LoadSpoolerList(printers));
  EXPECT_EQ(Listed(printers),
            (Listing{{u"file:", u"file:"}, {u"Com1", u"Com1"}, {u"IP_FAX2", u"IP_FAX2"}}));
  EXPECT_EQ(PortEnumerations(), 3u * 4u);  // dropped printers cost no enumeration
}

TEST_F(LoadSpoolerListTest, KeepsOnlyTcpIpPortsInSpoolerOrderWithoutMerging) {
  AddPort(u"USB001", u"USB Print Monitor");
  AddPort(u"WSD-1", u"WSD Port Monitor");
  AddPort(u"IP_B", u"TCPMON.DLL");
  AddPort(u"IP_A", u"TCPMON.DLL");
  AddPort(u"nowhere", u"Local Port");
  SetHostName(u"IP_A", u"a.example");
  for (const auto& port : {u"USB001", u"IP_B", u"WSD-1", u"IP_A", u"nowhere", u"IP_A"}) {
    AddPrinter(port);
  }
  std::list<PrinterInfo> printers;
  EXPECT_TRUE(SpoolerHelper().LoadSpoolerList(printers));
  EXPECT_EQ(Listed(printers),
            (Listing{{u"IP_B", u"IP_B"}, {u"IP_A", u"a.example"}, {u"IP_A", u"a.example"}}));
}

TEST_F(LoadSpoolerListTest, AddressByNameAloneListsThePortNameAsAddress) {
  // Classified as TCP/IP by its form; the monitor check finds no such port.
  AddPrinter(u"10.0.0.7_1");
  SetHostName(u"10.0.0.7_1", u"never-read.example");
  std::list<PrinterInfo> printers;
  EXPECT_TRUE(SpoolerHelper().LoadSpoolerList(printers));
  EXPECT_EQ(Listed(printers), (Listing{{u"10.0.0.7_1", u"10.0.0.7_1"}}));
  EXPECT_EQ(win32::Registry().OpenCalls().size(), 0u);
  EXPECT_EQ(debug_.Lines().back(),
            u"\nSpoolerWrapper::IsNetworkPrinterType[All matches and guess failed]: "
            u"cstrPortNameToCheck=10.0.0.7_1\n");
}

TEST_F(LoadSpoolerListTest, AppendsBehindWhatTheListHolds) {
  AddPort(u"IP_A", u"TCPMON.DLL");
  AddPrinter(u"IP_A");
  std::list<PrinterInfo> printers(1, PrinterInfo{u"old", u"old"});
  EXPECT_TRUE(SpoolerHelper().LoadSpoolerList(printers));
  EXPECT_TRUE(SpoolerHelper().LoadSpoolerList(printers));
  EXPECT_EQ(Listed(printers), (Listing{{u"old", u"old"}, {u"IP_A", u"IP_A"}, {u"IP_A", u"IP_A"}}));
}

TEST_F(LoadSpoolerListTest, FailedFetchAppendsNothingAndIsNotRetried) {
  AddPort(u"IP_A", u"TCPMON.DLL");
  AddPrinter(u"IP_A");
  win32::Spooler().AfterNextCall(win32::SpoolerCall::EnumPrintersW, [] { AddPrinter(u"IP_A"); });
  std::list<PrinterInfo> printers;
  EXPECT_FALSE(SpoolerHelper().LoadSpoolerList(printers));
  EXPECT_TRUE(printers.empty());
  EXPECT_EQ(PrinterCalls().size(), 2u);
  EXPECT_EQ(PortEnumerations(), 0u);
  EXPECT_EQ(debug_.Lines(), std::vector<std::u16string>{u"EnumPrinters Error, 122"});
}

TEST_F(LoadSpoolerListTest, NoBufferMeansNoFetch) {
  AddPrinter(u"IP_A");
  testing_support::FailNextNothrowArrayNews(1);
  std::list<PrinterInfo> printers;
  EXPECT_FALSE(SpoolerHelper().LoadSpoolerList(printers));
  EXPECT_EQ(PrinterCalls().size(), 1u);
  EXPECT_EQ(debug_.Lines(), std::vector<std::u16string>{u"EnumPrinters Error, 122"});
}

TEST_F(LoadSpoolerListTest, SizeQueryErrorIsPrintedInSignedDecimal) {
  win32::Spooler().FailNextCall(win32::SpoolerCall::EnumPrintersW, 0x800706BA);
  std::list<PrinterInfo> printers;
  EXPECT_TRUE(SpoolerHelper().LoadSpoolerList(printers));  // the empty list still comes
  EXPECT_EQ(debug_.Lines(), std::vector<std::u16string>{u"EnumPrinters Error, -2147023174"});
}

TEST_F(LoadSpoolerListTest, RecordWithoutPortOrDriverNameIsTakenAsEmpty) {
  AddPort(u"IP_A", u"TCPMON.DLL");
  AddPrinter(std::nullopt, u"Generic PCL");
  AddPrinter(u"IP_A", std::nullopt);
  std::list<PrinterInfo> printers;
  EXPECT_TRUE(SpoolerHelper().LoadSpoolerList(printers));
  EXPECT_EQ(Listed(printers), (Listing{{u"IP_A", u"IP_A"}}));
}

}  // namespace
