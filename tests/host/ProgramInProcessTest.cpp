#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/Program.h"
#include "tests/support/FailingArrayNew.h"

namespace {

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

Outcome Nativewrapper(const std::vector<std::string>& words) {
  std::ostringstream out;
  std::ostringstream err;
  const int exitCode = host::RunProgram(words, out, err);
  return {exitCode, out.str(), err.str()};
}

TEST(PrintersCommandInProcess, ExitsWith1WhenTheListingFails) {
  // The listing's buffer is the first non-throwing array allocation.
  testing_support::FailNextNothrowArrayNews(1);
  const Outcome run = Nativewrapper({"printers"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
}

TEST(PrintersCommandInProcess, DebugCopyEndsWithTheCommand) {
  EXPECT_NE(Nativewrapper({"printers", "--debug"}).err, "");
  // The first run's error stream is gone; nothing may be written to it.
  const Outcome second = Nativewrapper({"address", "nowhere"});
  EXPECT_EQ(second.out, "nowhere\n");
  EXPECT_EQ(second.err, "");
}

}  // namespace
