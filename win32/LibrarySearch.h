#pragma once

// Where LoadLibraryW looks for a library, on this platform's folders.
//
// A plain file name or a relative path is searched for in these folders, in
// this order: the running executable's folder; then the absolute folders of
// LD_LIBRARY_PATH (ignored for a program with raised privileges; empty and
// relative entries are passed over); then the system's library folders
// (those of /etc/ld.so.conf and the dynamic linker's built-in ones). The
// current directory is never searched. An absolute path is taken as it
// stands. Either way, only a regular file is loaded, after following
// symbolic links.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// The name as UTF-8, surrogate pairs joined; nothing for a lone surrogate,
// which no file name here can hold.
std::optional<std::string> LibraryNameToUtf8(std::u16string_view name);

// The folders that a relative name is searched for in, in the order above,
// each once. Every one is absolute: the current directory is never one for
// being current.
std::vector<std::filesystem::path> LibrarySearchFolders();

// The file to load for a name: an absolute name as it stands, any other
// below the first of LibrarySearchFolders() where it is; nothing when that
// is no regular file (a FIFO, which would block the dynamic linker's open
// for good, a folder, a device, a socket) or no folder has the name.
// Always an absolute path, so that the dynamic linker does no search of its
// own (its search honours LD_LIBRARY_PATH, whose empty or relative entries
// mean the current directory).
std::optional<std::filesystem::path> FindLibrary(std::string_view utf8Name);

}  // namespace win32
