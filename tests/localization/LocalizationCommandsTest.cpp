// The host program's localisation commands, run as a real process: the
// program loads the sample dictionary library that the build puts beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace {

struct CommandRun {
  std::vector<std::string> arguments;
  int exitCode;
  std::string out;
};

std::string Describe(const std::vector<std::string>& arguments) {
  std::string text = "nativewrapper";
  for (const std::string& argument : arguments) {
    text += " '" + argument + "'";
  }
  return text;
}

void Check(const CommandRun& run) {
  const testing_support::ProcessResult result =
      testing_support::RunProcess(NATIVEWRAPPER_PROGRAM, run.arguments);
  EXPECT_EQ(result.exitCode, run.exitCode) << Describe(run.arguments) << "\n" << result.err;
  EXPECT_EQ(result.out, run.out) << Describe(run.arguments);
}

// A language folder of this build whose de.txt was saved with UTF-8's
// byte-order mark before its first line.
std::string LanguagesWithByteOrderMark() {
  const std::filesystem::path folder = LANGUAGES_WITH_BOM;
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "de.txt", std::ios::binary | std::ios::trunc)
      << "\xEF\xBB\xBFReady\tBereit\nPaper jam\tPapierstau\n";
  return folder.string();
}

TEST(LocalizeCommand, PrintsEachTextTranslatedOrInEnglish) {
  const std::string languages = SAMPLE_LANGUAGES;
  const std::string withByteOrderMark = LanguagesWithByteOrderMark();
  const CommandRun runs[] = {
      {{"localize", "--folder", languages, "--lang", "de", "Paper jam", "Ready"},
       0,
       "Papierstau\nBereit\n"},
      {{"localize", "--folder", languages, "--lang", "ja", "Paper jam", "Not a status message"},
       0,
       "紙詰まり\nNot a status message\n"},
      {{"localize", "Ready", "--lang=fr", "--folder=" + languages}, 0, "Prêt\n"},
      {{"localize", "--folder", languages, "--lang", "de", "--", "--help"}, 0, "--help\n"},
      {{"localize", "--folder", withByteOrderMark, "--lang", "de", "Ready", "Paper jam"},
       0,
       "Bereit\nPapierstau\n"},
      // The initialisation fails: the English texts all the same, and exit 1.
      {{"localize", "--folder", languages, "--lang", "xx", "Ready", "Paper jam"},
       1,
       "Ready\nPaper jam\n"},
      {{"localize", "--folder", languages + "/missing", "--lang", "de", "Ready"}, 1, "Ready\n"},
      {{"localize", "--folder", languages, "--lang", "../languages/de", "Ready"}, 1, "Ready\n"},
  };
  for (const CommandRun& run : runs) {
    Check(run);
  }
}

TEST(LocalizeCommand, RefusesAnIncompleteCall) {
  const std::string languages = SAMPLE_LANGUAGES;
  const CommandRun runs[] = {
      {{"localize", "--lang", "de", "Ready"}, 2, ""},
      {{"localize", "--folder", languages, "Ready"}, 2, ""},
      {{"localize", "--folder", languages, "--lang", "de"}, 2, ""},
      {{"localize", "--folder"}, 2, ""},
  };
  for (const CommandRun& run : runs) {
    Check(run);
  }
}

// A copy of the program in a folder of its own, beside a dictionary library
// whose construct export throws an exception of the library's own type. A
// copy, not a link: the loader looks beside the program's real file.
std::string ProgramWithThrowingDictionary() {
  const std::filesystem::path folder = PROGRAM_WITH_THROWING_DICTIONARY;
  std::filesystem::create_directories(folder);
  const auto overwrite = std::filesystem::copy_options::overwrite_existing;
  std::filesystem::copy_file(NATIVEWRAPPER_PROGRAM, folder / "nativewrapper", overwrite);
  std::filesystem::copy_file(THROWING_DICTIONARY, folder / "StatusMessage.dll", overwrite);
  return (folder / "nativewrapper").string();
}

TEST(LocalizationCommands, ReportTheDictionarysOwnExceptionWithThree) {
  const std::string program = ProgramWithThrowingDictionary();
  const std::vector<std::string> calls[] = {
      {"localize", "--folder", SAMPLE_LANGUAGES, "--lang", "de", "Ready"},
      {"update-trs", "de"},
  };
  for (const std::vector<std::string>& arguments : calls) {
    const testing_support::ProcessResult result = testing_support::RunProcess(program, arguments);
    EXPECT_EQ(result.exitCode, 3) << Describe(arguments) << "\n" << result.err;
    EXPECT_EQ(result.out, "") << Describe(arguments);
    EXPECT_EQ(result.err, "nativewrapper: " + arguments[0] +
                              ": (anonymous namespace)::ConstructionError: the fixture dictionary "
                              "cannot be made\n")
        << Describe(arguments);
  }
}

TEST(UpdateTrsCommand, PrintsTheLibrarysAnswer) {
  const CommandRun runs[] = {
      {{"update-trs", "de"}, 0, "true\n"},
      {{"update-trs", "pt-BR"}, 0, "true\n"},
      {{"update-trs", "../de"}, 1, "false\n"},
      {{"update-trs", ""}, 1, "false\n"},
      {{"update-trs"}, 2, ""},
      {{"update-trs", "de", "fr"}, 2, ""},
  };
  for (const CommandRun& run : runs) {
    Check(run);
  }
}

}  // namespace
