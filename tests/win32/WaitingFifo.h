#pragma once

// A FIFO standing where a library is looked for. Opening a FIFO blocks until
// its other end is open too, and reading it until something is written, so a
// loader that opened this one would hang the test for good. This side
// therefore holds both of its ends open, with text waiting in it: whoever
// opens and reads it goes on at once, and the test can tell afterwards
// whether anybody did. A loader reads less than a kilobyte before it gives
// up on a file that is no library, so the text lasts for dozens of loads.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace testing_support {

class WaitingFifo {
 public:
  explicit WaitingFifo(std::filesystem::path path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) {
      throw std::runtime_error("mkfifo " + path_.string() + ": " + std::strerror(errno));
    }
    // Both ends at once, which Linux allows for a FIFO without blocking.
    ends_ = open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    const std::string text(kTextSize, '#');
    if (ends_ < 0 || write(ends_, text.data(), text.size()) != static_cast<ssize_t>(kTextSize)) {
      const std::string reason = std::strerror(errno);
      Close();
      throw std::runtime_error("filling the FIFO " + path_.string() + ": " + reason);
    }
  }
  ~WaitingFifo() { Close(); }
  WaitingFifo(const WaitingFifo&) = delete;
  WaitingFifo& operator=(const WaitingFifo&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Whether the whole text is still there, so that nobody read from the
  // FIFO. It takes the text out: ask once, at the end.
  bool Untouched() const {
    std::string buffer(kTextSize + 1, '\0');
    return read(ends_, buffer.data(), buffer.size()) == static_cast<ssize_t>(kTextSize);
  }

 private:
  static constexpr std::size_t kTextSize = 32768;  // within what a FIFO holds, 64 KiB

  void Close() {
    if (ends_ >= 0) {
      close(ends_);
    }
    unlink(path_.c_str());
  }

  std::filesystem::path path_;
  int ends_ = -1;
};

}  // namespace testing_support
