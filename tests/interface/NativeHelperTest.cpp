#include <gtest/gtest.h>

#include "System/Exception.h"
#include "interface/NativeHelper.h"
#include "tests/support/MachineTest.h"
#include "tests/support/WideText.h"

namespace {

using NativeWrapper::NativeHelper;
using NativeWrapper::TCPIPPrinter;
using NativeWrapper::TCPIPPrinterList;
using testing_support::MachineTest;

TCPIPPrinterList NewList() {
  return System::gcnew<System::Collections::Generic::List<System::Handle<TCPIPPrinter>>>();
}

std::vector<std::pair<std::u16string, std::u16string>> Contents(const TCPIPPrinterList& list) {
  std::vector<std::pair<std::u16string, std::u16string>> contents;
  for (const auto& printer : *list) {
    contents.emplace_back(printer->m_wsPortName.View(), printer->m_wsIpAddress.View());
  }
  return contents;
}

// Counts how often the dispose pattern reaches Dispose(bool).
class CountingHelper : public NativeHelper {
 public:
  using NativeHelper::Dispose;
  int disposals = 0;

 protected:
  void Dispose(bool disposing) override {
    ++disposals;
    NativeHelper::Dispose(disposing);
  }
};

TEST(NativeHelperDispose, RunsThroughTheVirtualSlotAndSuppressesFinalisation) {
  CountingHelper helper;
  EXPECT_FALSE(System::GC::IsFinalizeSuppressed(helper));
  helper.Dispose();
  helper.Dispose();
  EXPECT_EQ(helper.disposals, 2);
  EXPECT_TRUE(System::GC::IsFinalizeSuppressed(helper));
}

TEST(TCPIPPrinterRecord, StartsNullAndKeepsItsFieldsWhenDisposed) {
  TCPIPPrinter printer;
  EXPECT_TRUE(printer.m_wsPortName == nullptr);
  EXPECT_TRUE(printer.m_wsIpAddress == nullptr);
  printer.m_wsPortName = System::String(u"IP_1");
  printer.Dispose();
  EXPECT_EQ(printer.m_wsPortName.View(), u"IP_1");
  EXPECT_TRUE(printer.m_wsIpAddress == nullptr);
  EXPECT_TRUE(System::GC::IsFinalizeSuppressed(printer));
}

class GetIpAddressForPortNameTest : public MachineTest {
 protected:
  GetIpAddressForPortNameTest() {
    AddPort(u"IP_10.0.0.5", u"TCPMON.DLL");
    AddPort(u"WSD-1", u"WSD Port Monitor");
    AddPort(u"USB001", u"USB Print Monitor");
    AddPort(u"IP_NOHOST", u"TCPMON.DLL");
    SetHostName(u"IP_10.0.0.5", u"printer.office.example");
  }
  std::u16string Resolve(const std::u16string& name) {
    const System::String address = helper_.GetIpAddressForPortName(System::String(name));
    EXPECT_FALSE(address == nullptr);
    return std::u16string(address.View());
  }
  NativeHelper helper_;
};

TEST_F(GetIpAddressForPortNameTest, AnswersTheAddressOrTheName) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"IP_10.0.0.5", u"printer.office.example"},
      {u"ip_10.0.0.5", u"printer.office.example"},  // port and key names ignore case
      {u"IP_NOHOST", u"IP_NOHOST"},
      {u"ip_nohost", u"ip_nohost"},  // the fall-back keeps the caller's case
      {u"WSD-1", u"WSD-1"},
      {u"USB001", u"USB001"},
      {u"unknown", u"unknown"},
      {u"", u""},
  };
  for (const auto& [name, address] : cases) {
    EXPECT_EQ(Resolve(name), address) << testing::PrintToString(name);
  }
}

TEST_F(GetIpAddressForPortNameTest, NameIsLookedUpUpToItsFirstNul) {
  EXPECT_EQ(Resolve(std::u16string(u"IP_10.0.0.5\0x", 13)), u"printer.office.example");
  const std::u16string notNetwork(u"USB001\0tail", 11);
  EXPECT_EQ(Resolve(notNetwork), notNetwork);  // comes back whole
}

TEST_F(GetIpAddressForPortNameTest, NullNameThrowsBeforeAnyQuery) {
  EXPECT_THROW(helper_.GetIpAddressForPortName(System::String()), System::NullReferenceException);
  EXPECT_EQ(PortEnumerations(), 0u);
  EXPECT_TRUE(win32::Registry().OpenCalls().empty());
}

TEST_F(GetIpAddressForPortNameTest, WorksTheSameAfterDispose) {
  helper_.Dispose();
  helper_.Dispose();
  EXPECT_EQ(Resolve(u"IP_10.0.0.5"), u"printer.office.example");
}

class GetTCPIPPrinterListTest : public MachineTest {};

TEST_F(GetTCPIPPrinterListTest, AppendsEachListingBehindWhatTheListHolds) {
  AddPort(u"IP_A", u"TCPMON.DLL");
  SetHostName(u"IP_A", u"a.example");
  AddPrinter(u"IP_A");
  AddPrinter(u"USB001");
  const TCPIPPrinterList list = NewList();
  const System::Handle<TCPIPPrinter> mine = System::gcnew<TCPIPPrinter>();
  list->Add(mine);
  NativeHelper helper;
  EXPECT_TRUE(helper.GetTCPIPPrinterList(list));
  EXPECT_TRUE(helper.GetTCPIPPrinterList(list));
  ASSERT_EQ(list->Count(), 3);
  EXPECT_TRUE(System::Object::ReferenceEquals((*list)[0], mine));
  EXPECT_EQ((*list)[1]->m_wsPortName.View(), u"IP_A");
  EXPECT_EQ((*list)[1]->m_wsIpAddress.View(), u"a.example");
  EXPECT_FALSE(System::Object::ReferenceEquals((*list)[1], (*list)[2]));
}

TEST_F(GetTCPIPPrinterListTest, FailedEnumerationLeavesTheListUntouched) {
  AddPort(u"IP_A", u"TCPMON.DLL");
  AddPrinter(u"IP_A");
  win32::Spooler().AfterNextCall(win32::SpoolerCall::EnumPrintersW, [] { AddPrinter(u"IP_A"); });
  const TCPIPPrinterList list = NewList();
  EXPECT_FALSE(NativeHelper().GetTCPIPPrinterList(list));
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(GetTCPIPPrinterListTest, NullListIsReachedOnlyAtTheFirstAppend) {
  NativeHelper helper;
  EXPECT_TRUE(helper.GetTCPIPPrinterList(nullptr));  // nothing listed

  AddPort(u"IP_A", u"TCPMON.DLL");
  AddPrinter(u"IP_A");
  win32::Spooler().AfterNextCall(win32::SpoolerCall::EnumPrintersW, [] { AddPrinter(u"IP_B"); });
  EXPECT_FALSE(helper.GetTCPIPPrinterList(nullptr));  // the enumeration failed

  EXPECT_THROW(helper.GetTCPIPPrinterList(nullptr), System::NullReferenceException);
}

TEST_F(GetTCPIPPrinterListTest, RecordsAreNeverNullNorEmpty) {
  AddPort(u"IP_A", u"TCPMON.DLL");
  SetHostName(u"IP_A", u"");
  AddPrinter(u"IP_A");
  const TCPIPPrinterList list = NewList();
  EXPECT_TRUE(NativeHelper().GetTCPIPPrinterList(list));
  EXPECT_EQ(Contents(list),
            (std::vector<std::pair<std::u16string, std::u16string>>{{u"IP_A", u"IP_A"}}));
}

}  // namespace
