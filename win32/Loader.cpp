#include "win32/Loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "win32/LastError.h"
#include "win32/WinError.h"

namespace {

std::string Utf8(LPCWSTR text) {
  std::string out;
  for (; *text != u'\0'; ++text) {
    const char32_t c = *text;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) {
  if (lpLibFileName == nullptr || *lpLibFileName == u'\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string name = Utf8(lpLibFileName);
  void* handle = nullptr;
  if (name.find('/') != std::string::npos) {
    handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  } else {
    const std::filesystem::path besideExecutable = ExecutableFolder() / name;
    std::error_code error;
    if (std::filesystem::is_regular_file(besideExecutable, error)) {
      handle = dlopen(besideExecutable.c_str(), RTLD_NOW | RTLD_LOCAL);
    } else {
      handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
  }
  if (handle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
  }
  return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (hModule == nullptr || lpProcName == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* symbol = dlsym(hModule, lpProcName);
  if (symbol == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  if (hLibModule == nullptr || dlclose(hLibModule) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
