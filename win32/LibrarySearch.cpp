#include "win32/LibrarySearch.h"

#include <glob.h>
#include <sys/auxv.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "unicode/Utf16.h"

namespace win32 {
namespace {

namespace fs = std::filesystem;

// The dynamic linker's configuration, read as ldconfig reads it: one or more
// folders a line, '#' to the end of a line is a comment, "include PATTERN"
// reads the files that match (relative to the including file's folder).
constexpr char kLinkerConfig[] = "/etc/ld.so.conf";
constexpr int kMaxIncludeDepth = 8;  // include cycles end here

class GlobMatches {
 public:
  explicit GlobMatches(const std::string& pattern) {
    matched_ = glob(pattern.c_str(), 0, nullptr, &matches_) == 0;
  }
  ~GlobMatches() { globfree(&matches_); }
  GlobMatches(const GlobMatches&) = delete;
  GlobMatches& operator=(const GlobMatches&) = delete;

  std::vector<fs::path> Paths() const {
    std::vector<fs::path> paths;
    if (matched_) {
      paths.assign(matches_.gl_pathv, matches_.gl_pathv + matches_.gl_pathc);
    }
    return paths;  // glob sorts them
  }

 private:
  glob_t matches_{};
  bool matched_ = false;
};

void AddFolder(std::vector<fs::path>& folders, const fs::path& folder) {
  if (folder.is_absolute() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
    folders.push_back(folder);
  }
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void ReadLinkerConfig(const fs::path& file, int depth, std::vector<fs::path>& folders) {
  if (depth > kMaxIncludeDepth) {
    return;
  }
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view content = Trimmed(std::string_view(line).substr(0, line.find('#')));
    constexpr std::string_view kInclude = "include";
    if (content.starts_with(kInclude) && content.size() > kInclude.size() &&
        (content[kInclude.size()] == ' ' || content[kInclude.size()] == '\t')) {
      fs::path pattern(Trimmed(content.substr(kInclude.size())));
      if (pattern.is_relative()) {
        pattern = file.parent_path() / pattern;
      }
      for (const fs::path& included : GlobMatches(pattern.string()).Paths()) {
        ReadLinkerConfig(included, depth + 1, folders);
      }
      continue;
    }
    if (content.starts_with("hwcap")) {
      continue;
    }
    std::size_t start = 0;
    while ((start = content.find_first_not_of(" \t:,", start)) != std::string_view::npos) {
      const std::size_t end = std::min(content.find_first_of(" \t:,", start), content.size());
      AddFolder(folders, fs::path(content.substr(start, end - start)));
      start = end;
    }
  }
}

std::vector<fs::path> SystemLibraryFolders() {
  std::vector<fs::path> folders;
  ReadLinkerConfig(kLinkerConfig, 0, folders);
  const std::string architecture = NATIVEWRAPPER_LIBRARY_ARCHITECTURE;
  if (!architecture.empty()) {
    AddFolder(folders, fs::path("/lib") / architecture);
    AddFolder(folders, fs::path("/usr/lib") / architecture);
  }
  AddFolder(folders, "/lib");
  AddFolder(folders, "/usr/lib");
  return folders;
}

// The folders of LD_LIBRARY_PATH, as the dynamic linker takes them, but only
// the absolute ones: an empty or relative entry means the current directory.
// A program run with raised privileges ignores the variable, as the dynamic
// linker does.
void AddLibraryPathFolders(std::vector<fs::path>& folders) {
  const char* const value = std::getenv("LD_LIBRARY_PATH");
  if (value == nullptr || getauxval(AT_SECURE) != 0) {
    return;
  }
  const std::string_view entries(value);
  std::size_t start = 0;
  while (start <= entries.size()) {
    const std::size_t end = std::min(entries.find_first_of(":;", start), entries.size());
    AddFolder(folders, fs::path(entries.substr(start, end - start)));
    start = end + 1;
  }
}

// After following symbolic links. Anything else is no library: dlopen would
// block for good opening a FIFO that nobody writes to.
bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

fs::path ExecutableFolder() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable.parent_path();
}

}  // namespace

std::optional<std::string> LibraryNameToUtf8(std::u16string_view name) {
  std::string out;
  // An unpaired surrogate names no file: refused, not replaced.
  const bool wellFormed = unicode::ForEachCodePoint(name, [&](char32_t codePoint, bool paired) {
    if (paired) {
      unicode::AppendUtf8(out, codePoint);
    }
    return paired;
  });
  if (!wellFormed) {
    return std::nullopt;
  }
  return out;
}

std::vector<fs::path> LibrarySearchFolders() {
  // The configuration is read once: the folders do not move while the program runs.
  static const std::vector<fs::path> systemFolders = SystemLibraryFolders();
  std::vector<fs::path> folders;
  AddFolder(folders, ExecutableFolder());
  AddLibraryPathFolders(folders);
  for (const fs::path& folder : systemFolders) {
    AddFolder(folders, folder);
  }
  return folders;
}

std::optional<fs::path> FindLibrary(std::string_view utf8Name) {
  const fs::path name(utf8Name);
  if (name.is_absolute()) {
    return IsRegularFile(name) ? std::optional(name) : std::nullopt;
  }
  for (const fs::path& folder : LibrarySearchFolders()) {
    const fs::path candidate = folder / name;
    if (IsRegularFile(candidate)) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace win32
