#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>

#include "tests/support/ChildProcess.h"
#include "tests/support/RowName.h"
#include "tests/support/TemporaryFile.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;

ProcessResult Nativewrapper(const std::vector<std::string>& arguments) {
  return RunProcess(NATIVEWRAPPER_PROGRAM, arguments);
}

using MachineFile = testing_support::TemporaryFile;

constexpr char kSampleListing[] =
    "IP_10.0.0.5\t10.0.0.5\n"
    "accounts-laser\tlaser-accounts.office.example\n"
    "10.0.0.9\t10.0.0.9\n"
    "IP_10.0.0.20\t10.0.0.20\n"
    "IP_10.0.0.20\t10.0.0.20\n";

TEST(PrintersCommand, ListsTheSampleOffice) {
  const ProcessResult result = Nativewrapper({"printers"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kSampleListing);
  EXPECT_EQ(result.err, "");
}

TEST(PrintersCommand, DebugCopiesEveryLineUnchanged) {
  const ProcessResult result = Nativewrapper({"printers", "--debug"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kSampleListing);
  const std::string sizeQuery =
      "\nSpoolerWrapper::GetPortType: EnumPorts size query failed: dwLastError=122\n";
  // The listing's own line has no line feed; one classification per printer
  // that passes the name filters (seven of them).
  std::string expected = "EnumPrinters Error, 122";
  for (int i = 0; i < 7; ++i) {
    expected += sizeQuery;
  }
  EXPECT_EQ(result.err, expected);
}

TEST(PrintersCommand, ReadsTheMachineFile) {
  const MachineFile machine(R"({
    "printers": [ { "name": "Caf\u00e9", "port": "IP_caf\u00e9", "driver": null },
                  { "name": "No port", "port": null, "driver": "Generic" } ],
    "ports": [ { "name": "IP_caf\u00e9", "monitor": "TCPMON.DLL" } ],
    "registry": { "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\IP_CAF\u00c9": { "hostname": "caf\u00e9.example" } }
  })");
  const ProcessResult result = Nativewrapper({"printers", "--machine", machine.Path()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "IP_caf\xC3\xA9\tcaf\xC3\xA9.example\n");
}

TEST(PrintersCommand, EmptyMachineListsNothing) {
  const MachineFile machine("{}");
  const ProcessResult result = Nativewrapper({"--machine=" + machine.Path(), "printers"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
}

TEST(AddressCommand, ResolvesWithOptionsAnywhere) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {
      {{"address", "accounts-laser"}, "laser-accounts.office.example\n"},
      {{"address", "ACCOUNTS-LASER", "--debug"}, "laser-accounts.office.example\n"},
      {{"address", "USB001"}, "USB001\n"},
      {{"address", ""}, "\n"},
      {{"address", "--", "--debug"}, "--debug\n"},
      {{"--debug", "address", "--", "-x"}, "-x\n"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = Nativewrapper(c.arguments);
    EXPECT_EQ(result.exitCode, 0) << c.arguments[1];
    EXPECT_EQ(result.out, c.out) << c.arguments[1];
  }
}

TEST(AddressCommand, DebugShowsTheMonitorCheck) {
  const ProcessResult result = Nativewrapper({"--debug", "address", "nowhere"});
  EXPECT_EQ(result.out, "nowhere\n");
  EXPECT_EQ(result.err,
            "\nSpoolerWrapper::IsNetworkPrinterType[All matches and guess failed]: "
            "cstrPortNameToCheck=nowhere\n");
}

TEST(Program, HelpGoesToStdout) {
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"--help"}, {"printers", "--help"}}) {
    const ProcessResult result = Nativewrapper(arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("Usage: nativewrapper"), std::string::npos);
    EXPECT_EQ(result.err, "");
  }
}

struct BadCallCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string json;  // a machine file to write, when not empty
  std::string message;
};

void PrintTo(const BadCallCase& c, std::ostream* out) {
  *out << c.name;
}

class BadCall : public ::testing::TestWithParam<BadCallCase> {};

TEST_P(BadCall, SaysWhatOnStderrAndExits2) {
  const BadCallCase& c = GetParam();
  std::vector<std::string> arguments = c.arguments;
  std::optional<MachineFile> machine;
  if (!c.json.empty()) {
    machine.emplace(c.json);
    arguments.push_back("--machine");
    arguments.push_back(machine->Path());
  }
  const ProcessResult result = Nativewrapper(arguments);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCall,
    ::testing::Values(
        BadCallCase{"no_command", {}, "", "no command given"},
        BadCallCase{"unknown_command", {"scan"}, "", "unknown command 'scan'"},
        BadCallCase{"unknown_option", {"printers", "--verbose"}, "", "unknown option '--verbose'"},
        BadCallCase{"short_option", {"printers", "-v"}, "", "unknown option '-v'"},
        BadCallCase{"missing_value", {"printers", "--machine"}, "", "needs a value"},
        BadCallCase{"missing_argument", {"address"}, "", "address takes 1 argument"},
        BadCallCase{"extra_argument", {"printers", "x"}, "", "printers takes 0 argument"},
        BadCallCase{"missing_file",
                    {"printers", "--machine", "/nonexistent/machine.json"},
                    "",
                    "/nonexistent/machine.json: cannot open"},
        BadCallCase{"machine_file_is_a_folder",
                    {"printers", "--machine", "/"},
                    "",
                    "/: cannot read the machine file"},
        BadCallCase{"malformed_json",
                    {"printers"},
                    "{\n  \"printers\": [\n    { ]\n}",
                    "malformed JSON at line 3, column 7"},
        BadCallCase{"wrong_section_type",
                    {"printers"},
                    R"({"printers": {}})",
                    "printers: expected an array, found object"},
        BadCallCase{"wrong_field_type",
                    {"printers"},
                    R"({"printers": [{"port": 5}]})",
                    "printers[0].port: expected a string or null, found number"},
        BadCallCase{
            "unknown_section", {"printers"}, R"({"printer": []})", "printer: unknown section"},
        BadCallCase{"unknown_key",
                    {"address", "x"},
                    R"({"ports": [{"name": "x", "mon": "y"}]})",
                    "ports[0]: unknown key 'mon'"},
        BadCallCase{"number_too_large",
                    {"printers"},
                    R"({"printers": 1e999})",
                    "a number too large to read"},
        BadCallCase{"bad_hive",
                    {"printers"},
                    R"({"registry": {"HKEY_NOWHERE\\A": {}}})",
                    "a key path begins with a hive"},
        BadCallCase{"registry_value_type",
                    {"printers"},
                    R"({"registry": {"HKLM\\A": {"HostName": 1}}})",
                    "registry.HKLM\\A.HostName: expected a string, found number"},
        BadCallCase{"duplicate_section",
                    {"printers"},
                    "{\"ports\": [],\n  \"ports\": []}",
                    "duplicate key 'ports' at line 2, column 3"},
        BadCallCase{"duplicate_field",
                    {"printers"},
                    R"({"printers": [{"port": "a", "port": "b"}]})",
                    "duplicate key 'port' at line 1, column 29"},
        // Value names differing in letter case are two JSON keys.
        BadCallCase{
            "duplicate_registry_value",
            {"printers"},
            R"({"registry": {"HKLM\\A": {"HostName": "a", "hostname": "b", "HostName": "c"}}})",
            "duplicate key 'HostName' at line 1, column 61"},
        BadCallCase{"duplicate_spelled_otherwise",
                    {"printers"},
                    R"({"a\"b": 1, "a\u0022b": 2})",
                    "duplicate key 'a\"b' at line 1, column 13"},
        BadCallCase{"nul_in_a_registry_key",
                    {"printers"},
                    R"({"registry": {"HKLM\u0000\\A": {}}})",
                    "registry.HKLM\\u0000\\A: a key path begins with a hive"},
        BadCallCase{"control_characters_in_an_option",
                    {"printers", "--v\t\x1b\x7f\xC2\x9B"},
                    "",
                    "unknown option '--v\\u0009\\u001b\\u007f\\u009b'"},
        BadCallCase{"other_characters_kept",
                    {"caf\xC3\xA9\xC2\xA0"},
                    "",
                    "unknown command 'caf\xC3\xA9\xC2\xA0'"}),
    testing_support::RowName());

}  // namespace
