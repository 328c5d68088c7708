#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// A file with the given content in the temporary folder, under a name of its
// own; removed when the object goes.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view content);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
