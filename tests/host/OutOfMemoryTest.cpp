#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFile.h"

#if defined(__SANITIZE_ADDRESS__)
#define NATIVEWRAPPER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NATIVEWRAPPER_ASAN 1
#endif
#endif

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// A machine whose one port name is far larger than the address space that
// the program is given, so that loading it runs out of memory.
std::string HugeMachine(std::size_t nameBytes) {
  return R"({"ports": [{"name": ")" + std::string(nameBytes, 'x') + R"("}]})";
}

TEST(OutOfMemory, IsReportedWithThreeInsteadOfAnAbort) {
#ifdef NATIVEWRAPPER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves its shadow memory at start, which an address-space "
                  "limit refuses";
#endif
  // The program starts in well under 64 MiB; reading and parsing the file
  // needs three copies of the name at once, 144 MiB.
  const testing_support::TemporaryFile machine(HugeMachine(48 * kMiB));
  testing_support::ProcessOptions options;
  options.addressSpaceLimit = 128 * kMiB;
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"printers"}, std::vector<std::string>{"address", "x"}}) {
    std::vector<std::string> arguments = words;
    arguments.insert(arguments.end(), {"--machine", machine.Path()});
    const testing_support::ProcessResult result =
        testing_support::RunProcess(NATIVEWRAPPER_PROGRAM, arguments, options);
    EXPECT_EQ(result.exitCode, 3) << words[0] << ": " << result.err;
    EXPECT_EQ(result.out, "") << words[0];
    EXPECT_EQ(result.err, "nativewrapper: " + words[0] + ": std::bad_alloc: std::bad_alloc\n");
  }
}

}  // namespace
