/*
 * Exercises LoadLibraryW, GetProcAddress and FreeLibrary on real shared libraries, checking the
 * handles and the last-error codes they leave. Most tests call the loader in this process, where
 * reference counts and call records are shared state, so the fixture resets the loader before each
 * test. Tests that depend on the working folder or on LD_LIBRARY_PATH run LOADER_PROBE as a child
 * process instead. They judge it by the lines it prints and by a mark file that appears when the
 * planted library runs.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/win32/WaitingFifo.h"
#include "win32/LastError.h"
#include "win32/LoaderState.h"
#include "win32/WinError.h"

namespace {

namespace fs = std::filesystem;

constexpr DWORD kSentinel = 0xDEADBEEF;

// Whether the dynamic linker has the file loaded, asked without loading it.
bool IsLoaded(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) {
    // RTLD_NOLOAD loads nothing, but a handle it returns still counts as a reference. Without this
    // dlclose the question itself would keep the library loaded, and the later checks that it was
    // unloaded would fail.
    dlclose(handle);
  }
  return handle != nullptr;
}

// Owns a newly made folder and removes it with its contents on destruction. Copying is deleted
// because two owners would both remove the same folder.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "loader-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer, and
    // the pattern holds the real name only once the call has succeeded.
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
  }
  ~TemporaryFolder() {
    // The overload with an error_code reports a failed removal there instead of throwing, since an
    // exception leaving a destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A path as the loader takes it; the temporary folders' paths are ASCII.
std::u16string Wide(const fs::path& path) {
  const std::string text = path.string();
  // Each byte becomes one UTF-16 unit without decoding, which is right for ASCII alone; the bytes
  // of a UTF-8 letter such as ö would become two unrelated units.
  return std::u16string(text.begin(), text.end());
}

class LoaderTest : public ::testing::Test {
 protected:
  // The loader's state outlives a single test, so calls recorded by an earlier one would otherwise
  // upset the test that expects exactly five records.
  void SetUp() override { win32::Loader().Reset(); }
};

struct RefusedName {
  const char* what;
  LPCWSTR name;
  DWORD error;
};

TEST_F(LoaderTest, RefusesNamesThatNameNoLoadableFile) {
  // What is no regular file, after following links, fails as a missing file.
  TemporaryFolder folder;
  const testing_support::WaitingFifo fifo(folder.Path() / "Fifo.dll");
  fs::create_symlink(fifo.Path(), folder.Path() / "LinkToFifo.dll");
  fs::create_directory(folder.Path() / "Folder.dll");
  fs::create_directory_symlink(folder.Path() / "Folder.dll", folder.Path() / "LinkToFolder.dll");
  // These strings need names of their own because the table below stores bare pointers from
  // c_str(); a temporary returned by Wide would be gone before the loop reads it.
  const std::u16string fifoPath = Wide(fifo.Path());
  const std::u16string linkToFifo = Wide(folder.Path() / "LinkToFifo.dll");
  const std::u16string folderPath = Wide(folder.Path() / "Folder.dll");
  const std::u16string linkToFolder = Wide(folder.Path() / "LinkToFolder.dll");

  // Three refusals are told apart: no name at all is a bad parameter, text that is not valid
  // UTF-16 is a bad name, and a well-formed name that leads to no regular file is a module not
  // found.
  const RefusedName cases[] = {
      {"null", nullptr, ERROR_INVALID_PARAMETER},
      {"empty", u"", ERROR_INVALID_PARAMETER},
      {"lone high surrogate", u"Loader\xD800.dll", ERROR_INVALID_NAME},
      {"lone low surrogate", u"\xDC00LoaderFixture.dll", ERROR_INVALID_NAME},
      {"plain name found nowhere", u"NoSuchLibrary.dll", ERROR_MOD_NOT_FOUND},
      {"absolute path to nothing", u"/no/such/folder/LoaderFixture.dll", ERROR_MOD_NOT_FOUND},
      {"a folder, not a file", u"..", ERROR_MOD_NOT_FOUND},
      {"absolute path to a FIFO", fifoPath.c_str(), ERROR_MOD_NOT_FOUND},
      {"absolute path to a link to a FIFO", linkToFifo.c_str(), ERROR_MOD_NOT_FOUND},
      {"absolute path to a folder", folderPath.c_str(), ERROR_MOD_NOT_FOUND},
      {"absolute path to a link to a folder", linkToFolder.c_str(), ERROR_MOD_NOT_FOUND},
      {"absolute path to a device", u"/dev/null", ERROR_MOD_NOT_FOUND},
  };
  for (const RefusedName& c : cases) {
    // Many neighbouring rows expect the same code, so without a fresh sentinel a call that set no
    // error could pass on the code left by the row before.
    SetLastError(kSentinel);
    const HMODULE module = LoadLibraryW(c.name);
    const DWORD error = GetLastError();
    EXPECT_TRUE(module == nullptr && error == c.error)
        << c.what << ": module " << module << ", error " << error << ", expected " << c.error;
  }
  // A blocking open of a FIFO for reading waits until a writer comes, so a loader that opened the
  // file to learn its kind could hang. The kind has to be found out without opening it.
  EXPECT_TRUE(fifo.Untouched()) << "the loader opened the FIFO";
}

TEST_F(LoaderTest, FindsAPlainNameBesideTheExecutable) {
  const HMODULE byName = LoadLibraryW(u"LoaderFixture.dll");
  ASSERT_NE(byName, nullptr);
  EXPECT_NE(GetProcAddress(byName, "LoaderFixtureName"), nullptr);

  // The same file by its path is the same module, with a second reference.
  const std::string_view fixture = LOADER_FIXTURE;
  const std::u16string path(fixture.begin(), fixture.end());
  const HMODULE byPath = LoadLibraryW(path.c_str());
  EXPECT_EQ(byPath, byName);
  EXPECT_TRUE(FreeLibrary(byPath));
  EXPECT_TRUE(FreeLibrary(byName));
  EXPECT_FALSE(IsLoaded(LOADER_FIXTURE));
}

TEST_F(LoaderTest, LoadsALibraryThroughASymbolicLink) {
  TemporaryFolder folder;
  const fs::path link = folder.Path() / "Link.dll";
  fs::create_symlink(LOADER_FIXTURE, link);
  // The string from Wide is a temporary, but it lives until the end of the full expression, so the
  // pointer stays valid throughout the call.
  const HMODULE byLink = LoadLibraryW(Wide(link).c_str());
  ASSERT_NE(byLink, nullptr);
  EXPECT_NE(GetProcAddress(byLink, "LoaderFixtureName"), nullptr);
  // A module is identified by its file and not by the spelling of its path, so the link and the
  // plain name share one handle, which still has to be freed twice.
  const HMODULE byName = LoadLibraryW(u"LoaderFixture.dll");
  EXPECT_EQ(byName, byLink);  // the same file
  EXPECT_TRUE(FreeLibrary(byName));
  EXPECT_TRUE(FreeLibrary(byLink));
}

TEST_F(LoaderTest, PrefersTheExecutablesFolderToTheSystemFolders) {
  // Beside the program, a copy of the fixture bears the name of the system's zlib.
  const HMODULE module = LoadLibraryW(u"libz.so.1");
  ASSERT_NE(module, nullptr);
  // The real zlib exports zlibVersion and the copy does not, so the two lookups together show
  // which of the files named libz.so.1 was loaded.
  EXPECT_NE(GetProcAddress(module, "LoaderFixtureName"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "zlibVersion"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LoaderTest, FindsAPlainNameInTheSystemFolders) {
  // This relies on the machine having the C library's maths part under this name, as systems with
  // glibc do.
  const HMODULE module = LoadLibraryW(u"libm.so.6");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "cos"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LoaderTest, ConvertsNamesBeyondTheBasicPlane) {
  // "Wörterbuch 𝄞.dll": the clef is a surrogate pair in UTF-16.
  const HMODULE module = LoadLibraryW(u"W\u00F6rterbuch \U0001D11E.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "LoaderFixtureName"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LoaderTest, CountsReferencesAndUnloadsWithTheLast) {
  const HMODULE first = LoadLibraryW(u"LoaderFixture.dll");
  const HMODULE second = LoadLibraryW(u"LoaderFixture.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);

  // The two loads make the count 2. This call brings it to 1, so the file stays loaded and its
  // exports still resolve; the next one brings it to 0 and the file is unloaded.
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(IsLoaded(LOADER_FIXTURE));
  EXPECT_NE(GetProcAddress(first, "LoaderFixtureName"), nullptr);

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_FALSE(IsLoaded(LOADER_FIXTURE));

  // No reference is left: the handle is refused rather than handed to the linker.
  SetLastError(kSentinel);
  const BOOL freed = FreeLibrary(first);
  DWORD error = GetLastError();
  EXPECT_TRUE(freed == FALSE && error == ERROR_INVALID_HANDLE)
      << "result " << freed << ", error " << error;
  // Set again because the refused FreeLibrary has just left ERROR_INVALID_HANDLE, the very code
  // expected from GetProcAddress.
  SetLastError(kSentinel);
  const FARPROC proc = GetProcAddress(first, "LoaderFixtureName");
  error = GetLastError();
  EXPECT_TRUE(proc == nullptr && error == ERROR_INVALID_HANDLE)
      << "address " << reinterpret_cast<void*>(proc) << ", error " << error;
}

TEST_F(LoaderTest, GetProcAddressFindsOnlyTheModulesOwnExports) {
  const HMODULE module = LoadLibraryW(u"LoaderFixture.dll");
  ASSERT_NE(module, nullptr);
  // Its address serves as a handle that is not null and that LoadLibraryW never returned. It must
  // be refused before the dynamic linker would take it for one of its own.
  int notAModule = 0;
  struct Case {
    const char* what;
    HMODULE module;
    LPCSTR name;
    DWORD error;
  };
  // The strlen row is the subtle one: dlsym on a library's handle also searches its dependencies
  // and would find the C library's strlen, while GetProcAddress must answer for the module's own
  // exports alone.
  const Case cases[] = {
      {"null handle", nullptr, "LoaderFixtureName", ERROR_INVALID_HANDLE},
      {"handle never given out", reinterpret_cast<HMODULE>(&notAModule), "LoaderFixtureName",
       ERROR_INVALID_HANDLE},
      {"null name", module, nullptr, ERROR_INVALID_PARAMETER},
      {"no such export", module, "NoSuchExport", ERROR_PROC_NOT_FOUND},
      {"export of a dependency", module, "strlen", ERROR_PROC_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(kSentinel);
    const FARPROC proc = GetProcAddress(c.module, c.name);
    const DWORD error = GetLastError();
    EXPECT_TRUE(proc == nullptr && error == c.error)
        << c.what << ": address " << reinterpret_cast<void*>(proc) << ", error " << error
        << ", expected " << c.error;
  }
  // A lookup that always failed with the right codes would satisfy the table, so a real export is
  // asked for as well.
  EXPECT_NE(GetProcAddress(module, "LoaderFixtureLength"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LoaderTest, FreeLibraryRefusesHandlesItDidNotGiveOut) {
  int notAModule = 0;
  // The cast gives both elements the type HMODULE; a bare nullptr has a type of its own, and the
  // braced list could not be deduced.
  for (const HMODULE module :
       {static_cast<HMODULE>(nullptr), reinterpret_cast<HMODULE>(&notAModule)}) {
    SetLastError(kSentinel);
    const BOOL freed = FreeLibrary(module);
    const DWORD error = GetLastError();
    EXPECT_TRUE(freed == FALSE && error == ERROR_INVALID_HANDLE)
        << "module " << module << ": result " << freed << ", error " << error;
  }
}

TEST_F(LoaderTest, RecordsEveryCallInOrder) {
  // The third and the fifth call fail, which shows that failed calls are recorded too and keep
  // their place in the order.
  const HMODULE module = LoadLibraryW(u"LoaderFixture.dll");
  GetProcAddress(module, "LoaderFixtureName");
  GetProcAddress(module, "NoSuchExport");
  FreeLibrary(module);
  LoadLibraryW(u"NoSuchLibrary.dll");

  using win32::LoaderCall;
  const std::vector<win32::LoaderCallRecord> calls = win32::Loader().Calls();
  // A fatal assertion, because the lines below index the vector and must not run when it is
  // shorter.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_TRUE(calls[0].call == LoaderCall::LoadLibraryW &&
              calls[0].libraryName == u"LoaderFixture.dll" && calls[0].module == module &&
              calls[0].succeeded);
  EXPECT_TRUE(calls[1].call == LoaderCall::GetProcAddress &&
              calls[1].procName == "LoaderFixtureName" && calls[1].succeeded);
  EXPECT_TRUE(calls[2].call == LoaderCall::GetProcAddress && calls[2].procName == "NoSuchExport" &&
              !calls[2].succeeded);
  EXPECT_TRUE(calls[3].call == LoaderCall::FreeLibrary && calls[3].module == module &&
              calls[3].succeeded);
  EXPECT_TRUE(calls[4].call == LoaderCall::LoadLibraryW && calls[4].module == nullptr &&
              !calls[4].succeeded);
  // Failed calls count as well: one of the two loads and one of the two lookups did not succeed.
  EXPECT_EQ(win32::Loader().CallCount(LoaderCall::LoadLibraryW), 2u);
  EXPECT_EQ(win32::Loader().CallCount(LoaderCall::GetProcAddress), 2u);
  EXPECT_EQ(win32::Loader().CallCount(LoaderCall::FreeLibrary), 1u);
}

// A program started in a folder where a library has been planted, under the
// name it asks for, must not load it: not by the plain name, not by a
// relative path, whatever LD_LIBRARY_PATH says (its empty and relative
// entries mean the current directory to the dynamic linker).
TEST_F(LoaderTest, NeverLoadsALibraryPlantedInTheCurrentDirectory) {
  TemporaryFolder cwd;
  fs::copy_file(PLANTED_LIBRARY, cwd.Path() / "StatusMessage.dll");
  fs::create_directory(cwd.Path() / "sub");
  fs::copy_file(PLANTED_LIBRARY, cwd.Path() / "sub" / "StatusMessage.dll");
  const fs::path mark = cwd.Path() / "planted-library-ran";
  // For each of these names a file does exist relative to the child's working folder, so a refusal
  // cannot be put down to a missing file.
  const std::vector<std::string> names = {"StatusMessage.dll", "./StatusMessage.dll",
                                          "sub/StatusMessage.dll"};
  const std::string refused = "not loaded, error " + std::to_string(ERROR_MOD_NOT_FOUND) + "\n";

  // nullopt stands for a variable that is not set, which differs from one set to an empty string.
  // The last row hides its empty entry between two absolute folders.
  const std::optional<std::string> searchPaths[] = {
      std::nullopt, "", ":", ".", "sub", "/nonexistent::/nonexistent"};
  for (const std::optional<std::string>& searchPath : searchPaths) {
    // The dynamic linker reads LD_LIBRARY_PATH when a program starts, so each value needs a new
    // process; changing it in this one would come too late.
    testing_support::ProcessOptions options;
    options.workingFolder = cwd.Path();
    options.environment = {{"LD_LIBRARY_PATH", searchPath},
                           {"PLANTED_LIBRARY_MARK", mark.string()}};
    const testing_support::ProcessResult result =
        testing_support::RunProcess(LOADER_PROBE, names, options);
    const std::string label =
        searchPath ? "LD_LIBRARY_PATH='" + *searchPath + "'" : "no LD_LIBRARY_PATH";
    EXPECT_EQ(result.exitCode, 0) << label << "\n" << result.err;
    EXPECT_EQ(result.out, refused + refused + refused) << label;
    // The output alone is not enough: a library's constructors run while it is being loaded, so a
    // loader that loaded it and only then turned it down would still print a refusal.
    EXPECT_FALSE(fs::exists(mark)) << label << ": the planted library ran";
  }

  // The planted library does load, and leaves its mark, when named by its path.
  testing_support::ProcessOptions options;
  options.workingFolder = cwd.Path();
  options.environment = {{"PLANTED_LIBRARY_MARK", mark.string()}};
  // Without this control the refusals above would prove little, since a library that could not
  // load at all would pass them too. It has to come after the loop, because the mark it leaves
  // would fail the checks there.
  const testing_support::ProcessResult control = testing_support::RunProcess(
      LOADER_PROBE, {(cwd.Path() / "StatusMessage.dll").string()}, options);
  EXPECT_EQ(control.out, "loaded\n") << control.err;
  EXPECT_TRUE(fs::exists(mark));
}

// An absolute folder of LD_LIBRARY_PATH is part of the system's search; it
// comes after the executable's folder.
TEST_F(LoaderTest, SearchesTheAbsoluteFoldersOfTheLibraryPath) {
  TemporaryFolder cwd;
  TemporaryFolder installed;
  fs::copy_file(PLANTED_LIBRARY, installed.Path() / "StatusMessage.dll");
  const fs::path mark = cwd.Path() / "library-ran";
  testing_support::ProcessOptions options;
  options.workingFolder = cwd.Path();
  // A relative entry, an empty one and an absolute one, in that order: the first two must be
  // passed over without ending the search.
  options.environment = {{"LD_LIBRARY_PATH", "sub::" + installed.Path().string()},
                         {"PLANTED_LIBRARY_MARK", mark.string()}};
  const testing_support::ProcessResult result =
      testing_support::RunProcess(LOADER_PROBE, {"StatusMessage.dll"}, options);
  EXPECT_EQ(result.out, "loaded\n") << result.err;
  EXPECT_TRUE(fs::exists(mark));
}

// The search passes over what is no regular file, as over a missing one,
// without opening it.
TEST_F(LoaderTest, PassesOverWhatIsNoRegularFileInTheSearch) {
  TemporaryFolder cwd;
  TemporaryFolder fifos;
  TemporaryFolder installed;
  fs::create_directory(fifos.Path() / "sub");
  const testing_support::WaitingFifo fifo(fifos.Path() / "StatusMessage.dll");
  // The name sub/StatusMessage.dll exists only as this FIFO, as the installed folder has no sub,
  // so the probe must report it as not found.
  const testing_support::WaitingFifo fifoBelow(fifos.Path() / "sub" / "StatusMessage.dll");
  fs::copy_file(PLANTED_LIBRARY, installed.Path() / "StatusMessage.dll");
  const fs::path mark = cwd.Path() / "library-ran";
  testing_support::ProcessOptions options;
  options.workingFolder = cwd.Path();
  // The folder with the FIFO comes first, so the search meets the unusable file before the regular
  // one and has to go on to the second folder.
  options.environment = {
      {"LD_LIBRARY_PATH", fifos.Path().string() + ":" + installed.Path().string()},
      {"PLANTED_LIBRARY_MARK", mark.string()}};
  const testing_support::ProcessResult result = testing_support::RunProcess(
      LOADER_PROBE, {"StatusMessage.dll", "sub/StatusMessage.dll"}, options);
  EXPECT_EQ(result.out, "loaded\nnot loaded, error " + std::to_string(ERROR_MOD_NOT_FOUND) + "\n")
      << result.err;
  EXPECT_TRUE(fs::exists(mark));
  EXPECT_TRUE(fifo.Untouched());
  EXPECT_TRUE(fifoBelow.Untouched());
}

}  // namespace
