#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "spooler/SpoolerHelper.h"
#include "tests/support/FailingArrayNew.h"
#include "tests/support/MachineTest.h"
#include "tests/support/RowName.h"
#include "win32/WinError.h"

namespace {

using testing_support::MachineTest;

constexpr PORT_TYPE kUntouched = static_cast<PORT_TYPE>(42);

struct Port {
  std::optional<std::u16string> name;
  std::optional<std::u16string> monitor;
};

struct ClassificationCase {
  const char* name;
  std::vector<Port> ports;
  std::u16string requested;
  bool result;
  PORT_TYPE portType;  // kUntouched when not written
};

void PrintTo(const ClassificationCase& c, std::ostream* out) {
  *out << c.name;
}

class GetPortTypeTest : public MachineTest {
 protected:
  PORT_TYPE Classify(const std::u16string& name, bool& result) {
    PORT_TYPE portType = kUntouched;
    result = SpoolerHelper().GetPortType(name, portType);
    return portType;
  }
};

class ClassifiesPort : public GetPortTypeTest,
                       public ::testing::WithParamInterface<ClassificationCase> {};

TEST_P(ClassifiesPort, AsTheListOrTheNameDecides) {
  const ClassificationCase& c = GetParam();
  for (const Port& port : c.ports) {
    AddPort(port.name, port.monitor);
  }
  bool result = false;
  EXPECT_EQ(Classify(c.requested, result), c.portType);
  EXPECT_EQ(result, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifiesPort,
    ::testing::Values(
        ClassificationCase{
            "usb", {{u"USB001", u"USB Print Monitor"}}, u"USB001", true, PORT_TYPE_LOCAL},
        ClassificationCase{
            "dynamic", {{u"TS001", u"Dynamic Print Monitor"}}, u"TS001", true, PORT_TYPE_LOCAL},
        ClassificationCase{
            "tcpip", {{u"IP_10.0.0.5", u"TCPMON.DLL"}}, u"IP_10.0.0.5", true, PORT_TYPE_TCPIP},
        ClassificationCase{"wsd", {{u"WSD-1", u"WSD Port Monitor"}}, u"WSD-1", true, PORT_TYPE_WSD},
        ClassificationCase{"usb_tested_before_tcpmon",
                           {{u"P", u"USB Print TCPMON.DLL"}},
                           u"P",
                           true,
                           PORT_TYPE_LOCAL},
        ClassificationCase{"dynamic_tested_before_tcpmon",
                           {{u"P", u"Dynamic Print TCPMON.DLL"}},
                           u"P",
                           true,
                           PORT_TYPE_LOCAL},
        ClassificationCase{"monitor_with_tcpmon_and_wsd",
                           {{u"P", u"WSD TCPMON.DLL"}},
                           u"P",
                           true,
                           PORT_TYPE_TCPIP},
        ClassificationCase{
            "longer_port_listed_first_decides",
            {{u"IP_10.0.0.12", u"USB Print Monitor"}, {u"IP_10.0.0.1", u"TCPMON.DLL"}},
            u"IP_10.0.0.1",
            true,
            PORT_TYPE_LOCAL},
        ClassificationCase{"undeciding_candidate_passed_over",
                           {{u"IP_10.0.0.5", u"Local Port"}, {u"IP_10.0.0.5", u"TCPMON.DLL"}},
                           u"IP_10.0.0.5",
                           true,
                           PORT_TYPE_TCPIP},
        ClassificationCase{"tcpmon_in_other_case_passes_no_test",
                           {{u"IP_X", u"tcpmon.dll"}},
                           u"IP_X",
                           false,
                           kUntouched},
        ClassificationCase{"name_in_other_case_is_not_found",
                           {{u"IP_X", u"TCPMON.DLL"}},
                           u"ip_x",
                           false,
                           kUntouched},
        ClassificationCase{"null_fields_are_empty",
                           {{std::nullopt, u"TCPMON.DLL"}, {u"IP_X", std::nullopt}},
                           u"IP_X",
                           false,
                           kUntouched},
        ClassificationCase{"wsd_prefix_by_name", {}, u"WSD-abc", true, PORT_TYPE_WSD},
        ClassificationCase{"wsd_prefix_lower_case", {}, u"wsd-abc", false, kUntouched},
        ClassificationCase{"address_then_suffix", {}, u"10.0.0.5_1", true, PORT_TYPE_TCPIP},
        ClassificationCase{"address_behind_underscores", {}, u"__10.0.0.5", true, PORT_TYPE_TCPIP},
        ClassificationCase{"first_token_is_not_an_address", {}, u"IP_10.0.0.5", false, kUntouched},
        ClassificationCase{"only_underscores", {}, u"___", false, kUntouched},
        ClassificationCase{"name_decides_when_list_does_not",
                           {{u"10.0.0.5", u"Local Port"}},
                           u"10.0.0.5",
                           true,
                           PORT_TYPE_TCPIP}),
    testing_support::RowName());

TEST_F(GetPortTypeTest, EmptyNameAsksNothing) {
  AddPort(u"", u"TCPMON.DLL");
  bool result = true;
  EXPECT_EQ(Classify(u"", result), kUntouched);
  EXPECT_FALSE(result);
  EXPECT_EQ(PortEnumerations(), 0u);
  EXPECT_TRUE(debug_.Lines().empty());
}

TEST_F(GetPortTypeTest, SizeQueryFailureIsReportedAndTheScanGoesOn) {
  AddPort(u"IP_10.0.0.5", u"TCPMON.DLL");
  bool result = false;
  EXPECT_EQ(Classify(u"IP_10.0.0.5", result), PORT_TYPE_TCPIP);
  EXPECT_TRUE(result);
  EXPECT_EQ(debug_.Lines(),
            std::vector<std::u16string>{
                u"\nSpoolerWrapper::GetPortType: EnumPorts size query failed: dwLastError=122\n"});
}

TEST_F(GetPortTypeTest, EmptyPortListWritesNothing) {
  bool result = false;
  EXPECT_EQ(Classify(u"WSD-1", result), PORT_TYPE_WSD);
  EXPECT_EQ(PortEnumerations(), 2u);
  EXPECT_TRUE(debug_.Lines().empty());
}

TEST_F(GetPortTypeTest, UnreadableListLeavesTheNameToDecide) {
  for (const bool allocationFails : {true, false}) {
    win32::ResetMachine();
    AddPort(u"WSD-1", u"USB Print Monitor");
    AddPort(u"10.0.0.5", u"USB Print Monitor");
    if (allocationFails) {
      testing_support::FailNextNothrowArrayNews(1);
    } else {
      win32::Spooler().AfterNextCall(win32::SpoolerCall::EnumPortsW, [] {
        win32::Spooler().FailNextCall(win32::SpoolerCall::EnumPortsW, RPC_S_SERVER_UNAVAILABLE);
      });
    }
    bool result = false;
    EXPECT_EQ(Classify(u"WSD-1", result), PORT_TYPE_WSD) << allocationFails;
    // Only the size query's line: the failures themselves are not reported.
    EXPECT_EQ(debug_.Lines().size(), 1u) << allocationFails;
    debug_.Clear();
  }
}

TEST_F(GetPortTypeTest, NothingIsCachedBetweenCalls) {
  bool result = false;
  EXPECT_EQ(Classify(u"IP_A", result), kUntouched);
  AddPort(u"IP_A", u"TCPMON.DLL");
  EXPECT_EQ(Classify(u"IP_A", result), PORT_TYPE_TCPIP);
  EXPECT_EQ(PortEnumerations(), 4u);
}

struct AddressCase {
  const char16_t* text;
  bool valid;
};

void PrintTo(const AddressCase& c, std::ostream* out) {
  *out << testing::PrintToString(std::u16string(c.text)) << (c.valid ? " valid" : " invalid");
}

class IsIPAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(IsIPAddressTest, AcceptsDottedQuadsOnly) {
  EXPECT_EQ(SpoolerHelper().IsIPAddress(GetParam().text), GetParam().valid)
      << testing::PrintToString(std::u16string(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IsIPAddressTest,
    ::testing::Values(AddressCase{u"1.2.3.4", true}, AddressCase{u"255.255.255.255", true},
                      AddressCase{u"10.0.0.1", true}, AddressCase{u"1.02.3.4", true},
                      AddressCase{u"1.010.3.4", true}, AddressCase{u"256.1.1.1", false},
                      AddressCase{u"1.2.3.256", false}, AddressCase{u"0.1.2.3", false},
                      AddressCase{u"01.2.3.4", false}, AddressCase{u"1.2.3.4.5", false},
                      AddressCase{u"1..2.34", false}, AddressCase{u".1.2.3.4", false},
                      AddressCase{u"1.2.3.1000", false}, AddressCase{u"1.2.3.", false},
                      AddressCase{u"10.20.30.", false}, AddressCase{u"1.2.3", false},
                      AddressCase{u"1.2.3.4 ", false}, AddressCase{u"1.2.-3.4", false},
                      AddressCase{u"1.2.a.4", false}, AddressCase{u"1.2.3.4444444", false},
                      AddressCase{u"111.222.233.2444", false}, AddressCase{u"1.2.3.\u0664", false},
                      AddressCase{u"", false}));

TEST(IsIPAddress, NullIsNoAddress) {
  EXPECT_FALSE(SpoolerHelper().IsIPAddress(nullptr));
}

TEST(IsNumber, AsciiDigitsOnly) {
  SpoolerHelper helper;
  for (char16_t c = 0; c < 0x700; ++c) {
    EXPECT_EQ(helper.IsNumber(c), c >= u'0' && c <= u'9') << static_cast<int>(c);
  }
  EXPECT_FALSE(helper.IsNumber(u'\uFF11'));  // fullwidth one
}

}  // namespace
