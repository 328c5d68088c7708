#pragma once

// Where LoadLibraryW looks for a library, on this platform's folders.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// The name as UTF-8, surrogate pairs joined; nothing for a lone surrogate,
// which no file name here can hold.
std::optional<std::string> LibraryNameToUtf8(std::u16string_view name);

// The folders that a relative name is searched below, in order: the running
// executable's folder, then the folders of the dynamic linker's configuration
// (/etc/ld.so.conf and what it includes), then its built-in folders. Every
// one is absolute: the current directory is never one for being current.
std::vector<std::filesystem::path> LibrarySearchFolders();

// The file to load for a name: an absolute name as it stands, any other
// below the first of LibrarySearchFolders() where it exists as a file.
// Always an absolute path, so that the dynamic linker does no search of its
// own (its search honours LD_LIBRARY_PATH, whose empty or relative entries
// mean the current directory); nothing when no folder has the file.
std::optional<std::filesystem::path> FindLibrary(std::string_view utf8Name);

}  // namespace win32
