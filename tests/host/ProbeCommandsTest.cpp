#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/probes/ProbeFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

class ProbeCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/probe-commands-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static testing_support::ProcessResult Nativewrapper(const std::vector<std::string>& words) {
    return testing_support::RunProcess(NATIVEWRAPPER_PROGRAM, words);
  }

  std::string Machine(const std::string& json) {
    const std::filesystem::path path =
        folder_ / ("machine" + std::to_string(++machines_) + ".json");
    std::ofstream(path) << json;
    return path;
  }

  // A machine on which the two OCR components are served by the given
  // builds, or by nothing for an empty name.
  std::string MachineWith(const std::string& kel, const std::string& vqocr) {
    std::string registry;
    const auto add = [&](const char* clsid, const std::string& name) {
      if (!name.empty()) {
        registry += std::string(registry.empty() ? "" : ",\n") +
                    "\"HKEY_CLASSES_ROOT\\\\CLSID\\\\" + clsid +
                    "\\\\InprocServer32\": { \"\": \"" + probe_testing::ComponentFile(name) +
                    "\" }";
      }
    };
    add("{022606B2-F8F4-4E30-AE01-108A31965FA3}", kel);
    add("{612FDF97-02DB-4A85-B8B8-2EDC65E42084}", vqocr);
    return Machine("{ \"registry\": {\n" + registry + "\n} }\n");
  }

 private:
  std::filesystem::path folder_;
  int machines_ = 0;
};

std::string ProbeLines(bool ocr, bool idrs, bool kel, bool kel2, bool doc) {
  const auto line = [](const char* name, bool value) {
    return std::string(name) + (value ? " true\n" : " false\n");
  };
  return line("IsOcrInstalled", ocr) + line("IsIdrsInstalled", idrs) + line("IsKelInstalled", kel) +
         line("IsKEL2Installed", kel2) + line("IsDocSupported", doc);
}

TEST_F(ProbeCommandsTest, ProbesPrintEachMethodsAnswerInOrder) {
  const struct {
    const char* kel;
    const char* vqocr;
    std::string expected;
  } cases[] = {
      {"", "", ProbeLines(false, false, false, false, false)},
      {"kel_answer_1", "vqocr", ProbeLines(true, true, true, false, true)},
      {"", "vqocr", ProbeLines(true, true, false, false, true)},
      {"kel_answer_1", "", ProbeLines(true, false, true, false, true)},
      {"kel_answer_0", "vqocr", ProbeLines(true, true, true, false, false)},
      {"no_interface", "failing_factory", ProbeLines(false, false, false, false, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kel) + " / " + c.vqocr);
    const testing_support::ProcessResult run =
        Nativewrapper({"probes", "--machine", MachineWith(c.kel, c.vqocr)});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, c.expected);
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(ProbeCommandsTest, ProbesOnTheSampleMachineFindNothing) {
  const testing_support::ProcessResult run = Nativewrapper({"probes"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, ProbeLines(false, false, false, false, false));
}

TEST_F(ProbeCommandsTest, ProbesOfARegisteredPathThatIsMissing) {
  const std::string machine = Machine(R"({ "registry": {
    "HKEY_CLASSES_ROOT\\CLSID\\{022606B2-F8F4-4E30-AE01-108A31965FA3}\\InprocServer32": { "": "/opt/ocr/libkel.so" }
  } })");
  const testing_support::ProcessResult run = Nativewrapper({"probes", "--machine", machine});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, ProbeLines(false, false, false, false, false));
}

TEST_F(ProbeCommandsTest, ImeAnswersForTheWindowsOfTheMachine) {
  const std::string machine = Machine(R"({ "windows": [
    { "handle": 4242, "context": true, "conversion": 8, "sentence": 0, "status_fails": false },
    { "handle": 4243, "conversion": 9 },
    { "handle": 4244, "context": false },
    { "handle": 4245, "conversion": 0, "status_fails": true },
    { "handle": 18446744073709551615, "conversion": 16 }
  ] })");
  const struct {
    const char* handle;
    const char* expected;
  } cases[] = {
      {"4242", "true\n"},   {"0x1092", "true\n"},
      {"0X1092", "true\n"}, {"04242", "true\n"},
      {"4243", "false\n"},  {"4244", "false\n"},
      {"4245", "false\n"},  {"4246", "false\n"},
      {"0", "false\n"},     {"0xffffffffffffffff", "true\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    const testing_support::ProcessResult run =
        Nativewrapper({"ime", c.handle, "--machine", machine});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, c.expected);
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(ProbeCommandsTest, UsageMistakesExitWith2) {
  const std::string machine = Machine(R"({ "windows": [ { "handle": 4242 } ] })");
  const struct {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{"ime"}, "nativewrapper: ime takes 1 argument(s), 0 given\n"},
      {{"ime", "1", "2"}, "nativewrapper: ime takes 1 argument(s), 2 given\n"},
      {{"ime", "abc"},
       "nativewrapper: 'abc' is not a window handle: give it in decimal or as 0x and hex digits\n"},
      {{"ime", "0x"},
       "nativewrapper: '0x' is not a window handle: give it in decimal or as 0x and hex digits\n"},
      {{"ime", "0x12g"},
       "nativewrapper: '0x12g' is not a window handle: give it in decimal or as 0x and hex "
       "digits\n"},
      {{"ime", "+5"},
       "nativewrapper: '+5' is not a window handle: give it in decimal or as 0x and hex digits\n"},
      {{"ime", "18446744073709551616"},
       "nativewrapper: the window handle '18446744073709551616' is too large\n"},
      {{"ime", "0x10000000000000000"},
       "nativewrapper: the window handle '0x10000000000000000' is too large\n"},
      {{"ime", "-5"}, "nativewrapper: unknown option '-5'\n"},
      {{"ime", "4242", "--debug"}, "nativewrapper: unknown option '--debug'\n"},
      {{"probes", "extra"}, "nativewrapper: probes takes 0 argument(s), 1 given\n"},
      {{"probes", "--machine", "/no/such/machine.json"},
       "nativewrapper: /no/such/machine.json: cannot open the machine file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + (c.words.size() > 1 ? c.words[1] : ""));
    std::vector<std::string> words = c.words;
    if (words[0] == "ime" && words.size() > 1 && words[1] != "-5") {
      words.insert(words.end(), {"--machine", machine});
    }
    const testing_support::ProcessResult run = Nativewrapper(words);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(c.message) + "Try 'nativewrapper --help'.\n");
  }
}

}  // namespace
