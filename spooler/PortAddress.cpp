#include "spooler/PortAddress.h"

#include <algorithm>
#include <array>

#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

constexpr std::u16string_view kPortsKey =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\";

// A registry key opened for reading, closed when it goes out of scope. A key
// that failed to open is never closed.
class OpenKey {
 public:
  OpenKey(HKEY hive, const std::u16string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &key) ==
        static_cast<LSTATUS>(ERROR_SUCCESS)) {
      key_ = key;
    }
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key_ != nullptr) {
      RegCloseKey(key_);
    }
  }
  bool IsOpen() const { return key_ != nullptr; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::u16string GetIpAddressFromPortName(const std::u16string& portname, std::u16string& IpAddress) {
  std::u16string keyPath(kPortsKey);
  keyPath += portname.c_str();  // the name as NUL-terminated text

  {
    const OpenKey key(HKEY_LOCAL_MACHINE, keyPath);
    if (key.IsOpen()) {
      // 260 bytes: 130 UTF-16 code units.
      std::array<char16_t, 130> buffer{};
      DWORD size = sizeof(buffer);
      DWORD type = REG_SZ;
      if (RegQueryValueExW(key.Get(), u"HostName", nullptr, &type,
                           reinterpret_cast<LPBYTE>(buffer.data()),
                           &size) == static_cast<LSTATUS>(ERROR_SUCCESS)) {
        const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
        IpAddress.assign(buffer.begin(), end);
      }
    }
  }

  if (IpAddress.empty()) {
    IpAddress = portname.c_str();
  }
  return IpAddress;
}
