#include "tests/support/TemporaryFile.h"

#include <unistd.h>

#include <fstream>

namespace testing_support {

TemporaryFile::TemporaryFile(std::string_view content) {
  static int files = 0;
  path_ =
      std::filesystem::temp_directory_path() / ("nativewrapper-test-" + std::to_string(::getpid()) +
                                                "-" + std::to_string(++files) + ".json");
  std::ofstream(path_, std::ios::binary) << content;
}

TemporaryFile::~TemporaryFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

}  // namespace testing_support
