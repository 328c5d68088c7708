/*
 * Tests the registry through RegOpenKeyExW, RegQueryValueExW and RegCloseKey, while keys, values
 * and faults are put in place directly through the state that Registry() returns. The fixture
 * resets the machine and stores one HostName value under kKey before each test. Open and Query
 * preset their outputs with sentinels, so a test can tell what a call wrote from what it left
 * alone, and Query keeps the returned bytes in data_. Keys from OpenExisting are closed at
 * teardown, while those from Open are left to the test or to the reset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/RowName.h"
#include "tests/win32/Sentinel.h"
#include "win32/Machine.h"
#include "win32/Registry.h"
#include "win32/RegistryState.h"
#include "win32/WinError.h"

namespace {

using testing_support::kSentinel;
using win32::Registry;
using win32::RegistryCall;

// The registry calls return their code as a signed LSTATUS; converting the expected codes in one
// place keeps the comparisons from mixing signed and unsigned values.
constexpr LSTATUS Status(DWORD code) {
  return static_cast<LSTATUS>(code);
}

// A handle that no call handed out, preset where a call writes a key.
HKEY const kBogusKey = reinterpret_cast<HKEY>(std::uintptr_t{0xdeadbeef});

// The view covers a whole literal, so data() ends in a NUL and can be passed as a C string. A view
// of part of a longer string could not be used that way.
constexpr std::u16string_view kKey = u"SYSTEM\\Velloway\\Ports\\IP_10.0.0.5";

// "printer.example" with its NUL: 32 bytes.
const std::u16string kHostName = u"printer.example";
// 15 characters and the NUL make 16 units of two bytes each.
constexpr DWORD kHostNameBytes = 32;

// Writes the low byte of each unit first, so "a" (0x0061) becomes 61 00. No NUL is added; a test
// that expects one has to append it or pass it in the text.
std::vector<BYTE> Utf16Bytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  return bytes;
}

// What RegOpenKeyExW answered and whether it handed out a key.
struct Opened {
  LSTATUS status;
  HKEY key;
};

Opened Open(HKEY parent, const char16_t* path) {
  // The bogus key tells two failures apart: a null key afterwards was written by the call, while
  // kBogusKey would mean that the output was never touched.
  Opened opened{Status(kSentinel), kBogusKey};
  opened.status = RegOpenKeyExW(parent, path, 0, KEY_READ, &opened.key);
  return opened;
}

// What one RegQueryValueExW call left behind, checked and printed as one.
struct Queried {
  LSTATUS status;
  DWORD type;
  DWORD size;
  friend bool operator==(const Queried&, const Queried&) = default;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const Queried& queried, std::ostream* out) {
  *out << "status " << queried.status << ", type " << queried.type << ", size " << queried.size;
}

// Fills the buffer before a query. It is not zero, because an untouched zero could be mistaken for
// a stored NUL.
constexpr BYTE kUntouched = 0xA5;

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    win32::ResetMachine();
    Registry().SetString(HKEY_LOCAL_MACHINE, kKey, u"HostName", kHostName);
  }
  void TearDown() override {
    // The results are ignored because a handle may be out of date by now:
    // OpenHandleSeesValuesSetAfterItWasOpened resets the machine while a key is still in this
    // list.
    for (const HKEY key : open_) {
      RegCloseKey(key);
    }
    win32::ResetMachine();
  }

  // Opens a key that the test expects to exist; it is closed after the test.
  HKEY OpenExisting(const char16_t* path, HKEY parent = HKEY_LOCAL_MACHINE) {
    const Opened opened = Open(parent, path);
    // Not a fatal assertion, since those work only in functions that return void. After a failure
    // the test goes on with whatever handle the call left, which is not remembered for closing.
    EXPECT_EQ(opened.status, Status(ERROR_SUCCESS)) << testing::PrintToString(std::u16string(path));
    if (opened.status == Status(ERROR_SUCCESS)) {
      open_.push_back(opened.key);
    }
    return opened.key;
  }

  // Queries into a buffer of the given size (none for nullopt), with
  // sentinels in the type and the size.
  Queried Query(HKEY key, const char16_t* name, std::optional<DWORD> bufferSize) {
    // Without a buffer the size starts at 0 and the data pointer is null; with a buffer of 0 bytes
    // the size is also 0 but the pointer is real. The two must stay distinct, because the first
    // query succeeds and the second gives ERROR_MORE_DATA.
    Queried queried{Status(kSentinel), kSentinel, bufferSize.value_or(0)};
    // One byte more, so that a buffer of no bytes still has an address.
    data_.assign(bufferSize.value_or(0) + 1, kUntouched);
    queried.status = RegQueryValueExW(key, name, nullptr, &queried.type,
                                      bufferSize ? data_.data() : nullptr, &queried.size);
    // Takes the extra byte off again, so that data_ is exactly as long as the buffer the call was
    // told about.
    data_.pop_back();
    return queried;
  }

  // What the latest Query left in its buffer, untouched bytes included; the next Query overwrites
  // it.
  std::vector<BYTE> data_;

 private:
  std::vector<HKEY> open_;
};

struct PathCase {
  const char* name;
  const char16_t* path;
};

void PrintTo(const PathCase& row, std::ostream* out) {
  *out << row.name;
}

// The parameter interface is added on its own because TestWithParam derives from testing::Test
// too, and the class would then have that base twice.
class KeyNameTest : public RegistryTest, public testing::WithParamInterface<PathCase> {};

TEST_P(KeyNameTest, OpensTheKeyWhateverTheCaseOfItsName) {
  const HKEY key = OpenExisting(GetParam().path);
  EXPECT_EQ(Query(key, u"HostName", 260), (Queried{Status(ERROR_SUCCESS), REG_SZ, kHostNameBytes}));
}

// One backslash at the end is ignored, but a space at the end belongs to the name and makes it a
// different key, as a row of MissingKeyTest shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyNameTest,
    testing::Values(PathCase{"AsWritten", u"SYSTEM\\Velloway\\Ports\\IP_10.0.0.5"},
                    PathCase{"Lower", u"system\\velloway\\ports\\ip_10.0.0.5"},
                    PathCase{"Upper", u"SYSTEM\\VELLOWAY\\PORTS\\IP_10.0.0.5"},
                    PathCase{"Mixed", u"sYsTeM\\vElLoWaY\\pOrTs\\Ip_10.0.0.5"},
                    PathCase{"TrailingBackslash", u"SYSTEM\\Velloway\\Ports\\IP_10.0.0.5\\"}),
    testing_support::RowName());

class MissingKeyTest : public RegistryTest, public testing::WithParamInterface<PathCase> {};

TEST_P(MissingKeyTest, GivesFileNotFoundAndNoKey) {
  const Opened opened = Open(HKEY_LOCAL_MACHINE, GetParam().path);
  EXPECT_EQ(opened.status, Status(ERROR_FILE_NOT_FOUND));
  // Open preset a bogus handle, so the null was written by the failed call itself.
  EXPECT_EQ(opened.key, nullptr);
  EXPECT_EQ(Registry().OpenKeyCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingKeyTest,
    testing::Values(PathCase{"Sibling", u"SYSTEM\\Velloway\\Ports\\IP_10.0.0.6"},
                    PathCase{"PrefixOfAName", u"SYSTEM\\Velloway\\Ports\\IP_10.0.0"},
                    PathCase{"LongerName", u"SYSTEM\\Velloway\\Ports\\IP_10.0.0.55"},
                    PathCase{"TrailingSpace", u"SYSTEM\\Velloway\\Ports\\IP_10.0.0.5 "},
                    PathCase{"BelowTheKey", u"SYSTEM\\Velloway\\Ports\\IP_10.0.0.5\\Sub"},
                    PathCase{"OtherRoot", u"SOFTWARE"}),
    testing_support::RowName());

TEST_F(RegistryTest, LettersBeyondAsciiCompareWithoutCase) {
  Registry().SetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\B\u00FCro", u"Stra\u00DFe", u"x");
  const HKEY key = OpenExisting(u"software\\B\u00DCRO");
  // The ü matches Ü, so case is folded beyond ASCII, while ß is spelled the same on both sides.
  // The stored "x" and its NUL are two units, hence 4 bytes.
  EXPECT_EQ(Query(key, u"STRA\u00DFE", 260), (Queried{Status(ERROR_SUCCESS), REG_SZ, 4}));
}

TEST_F(RegistryTest, WritingWithAnotherSpellingReplacesTheValue) {
  Registry().SetString(HKEY_LOCAL_MACHINE, u"system\\VELLOWAY\\ports\\ip_10.0.0.5", u"HOSTNAME",
                       u"other");
  const HKEY key = OpenExisting(kKey.data());
  EXPECT_EQ(Query(key, u"HostName", 260), (Queried{Status(ERROR_SUCCESS), REG_SZ, 12}));
  // The length of 6 keeps the NUL, which a string made from the bare literal would lose; those 6
  // units are the 12 bytes reported above. Everything after them must still hold the fill, so
  // nothing of the longer old value may show through.
  std::vector<BYTE> expected = Utf16Bytes(std::u16string(u"other\0", 6));
  expected.resize(260, kUntouched);
  EXPECT_EQ(data_, expected);
}

TEST_F(RegistryTest, OpenHandleSeesValuesSetAfterItWasOpened) {
  const HKEY key = OpenExisting(kKey.data());
  Registry().SetString(HKEY_LOCAL_MACHINE, kKey, u"Later", u"x");
  EXPECT_EQ(Query(key, u"Later", 260), (Queried{Status(ERROR_SUCCESS), REG_SZ, 4}));

  win32::ResetMachine();
  // A null path opens the hive itself, even while it holds nothing. The handle must not settle
  // that emptiness for good, since the value stored next has to be found through it.
  const HKEY hive = OpenExisting(nullptr, HKEY_CLASSES_ROOT);
  EXPECT_EQ(Query(hive, u"Root", 260).status, Status(ERROR_FILE_NOT_FOUND));
  Registry().SetString(HKEY_CLASSES_ROOT, u"", u"Root", u"x");
  EXPECT_EQ(Query(hive, u"Root", 260), (Queried{Status(ERROR_SUCCESS), REG_SZ, 4}))
      << "a hive opened before it held anything";
}

TEST_F(RegistryTest, ValueNamesCompareWithoutCaseButWhole) {
  const HKEY key = OpenExisting(kKey.data());
  for (const char16_t* name : {u"HostName", u"hostname", u"HOSTNAME"}) {
    EXPECT_EQ(Query(key, name, 260), (Queried{Status(ERROR_SUCCESS), REG_SZ, kHostNameBytes}))
        << testing::PrintToString(std::u16string(name));
  }
  // The empty name stands for the default value, which is not set here, so it is not found rather
  // than matching some other value.
  for (const char16_t* name : {u"HostNam", u"HostNames", u"Host Name", u""}) {
    EXPECT_EQ(Query(key, name, 260).status, Status(ERROR_FILE_NOT_FOUND))
        << testing::PrintToString(std::u16string(name));
  }
}

struct BufferCase {
  const char* name;
  DWORD size;
  Queried expected;
  bool dataWritten;
};

void PrintTo(const BufferCase& row, std::ostream* out) {
  *out << row.name;
}

class BufferSizeTest : public RegistryTest, public testing::WithParamInterface<BufferCase> {};

TEST_P(BufferSizeTest, DataLongerThanTheBufferGivesMoreDataAndTheSizeNeeded) {
  const HKEY key = OpenExisting(kKey.data());
  EXPECT_EQ(Query(key, u"HostName", GetParam().size), GetParam().expected);
  // Builds the buffer as it should look afterwards: 30 bytes of text, two zero bytes, then the
  // fill up to the buffer's size. With 260 bytes the last 228 must be untouched. When the data
  // does not fit, all of it must be, since no part of the data is copied.
  std::vector<BYTE> expected = Utf16Bytes(kHostName);
  expected.resize(expected.size() + 2, 0);  // the NUL that was stored
  expected.resize(GetParam().size, kUntouched);
  if (!GetParam().dataWritten) {
    expected.assign(GetParam().size, kUntouched);
  }
  EXPECT_EQ(data_, expected);
}

// The value needs 32 bytes, and each row must report that size whether or not the data fitted.
// With 30 bytes the text would fit without its NUL, but the NUL is part of the stored data, so the
// query still fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, BufferSizeTest,
    testing::Values(
        BufferCase{"NoRoom", 0, {Status(ERROR_MORE_DATA), REG_SZ, kHostNameBytes}, false},
        BufferCase{"OneByteShort",
                   kHostNameBytes - 1,
                   {Status(ERROR_MORE_DATA), REG_SZ, kHostNameBytes},
                   false},
        BufferCase{"NoRoomForTheNul",
                   kHostNameBytes - 2,
                   {Status(ERROR_MORE_DATA), REG_SZ, kHostNameBytes},
                   false},
        BufferCase{"Exact", kHostNameBytes, {Status(ERROR_SUCCESS), REG_SZ, kHostNameBytes}, true},
        BufferCase{"Larger", 260, {Status(ERROR_SUCCESS), REG_SZ, kHostNameBytes}, true}),
    testing_support::RowName());

TEST_F(RegistryTest, WithoutABufferTheQueryReportsTheSize) {
  const HKEY key = OpenExisting(kKey.data());
  EXPECT_EQ(Query(key, u"HostName", std::nullopt),
            (Queried{Status(ERROR_SUCCESS), REG_SZ, kHostNameBytes}));
  EXPECT_EQ(RegQueryValueExW(key, u"HostName", nullptr, nullptr, nullptr, nullptr),
            Status(ERROR_SUCCESS))
      << "asking for nothing tells that the value exists";
  EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, nullptr),
            Status(ERROR_FILE_NOT_FOUND));
}

// Data comes back byte for byte as it was stored, whatever its type says.
struct StoredCase {
  const char* name;
  DWORD type;
  std::vector<BYTE> data;
};

void PrintTo(const StoredCase& row, std::ostream* out) {
  *out << row.name;
}

class StoredDataTest : public RegistryTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredDataTest, ComesBackAsWritten) {
  Registry().SetValue(HKEY_LOCAL_MACHINE, kKey, u"Value", GetParam().type, GetParam().data);
  const HKEY key = OpenExisting(kKey.data());
  const auto size = static_cast<DWORD>(GetParam().data.size());
  EXPECT_EQ(Query(key, u"Value", 260), (Queried{Status(ERROR_SUCCESS), GetParam().type, size}));
  // Query leaves 260 bytes here, so the fill is cut off before the comparison.
  data_.resize(size);
  EXPECT_EQ(data_, GetParam().data);
}

// The string rows would show any tidying up: adding a missing NUL would turn 4 bytes into 6, and
// rounding the odd length to whole units would turn 3 into 2 or 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredDataTest,
    testing::Values(StoredCase{"StringWithNul", REG_SZ, {0x61, 0x00, 0x62, 0x00, 0x00, 0x00}},
                    StoredCase{"StringWithoutNul", REG_SZ, {0x61, 0x00, 0x62, 0x00}},
                    StoredCase{"StringWithTwoNuls", REG_SZ, {0x61, 0x00, 0x00, 0x00, 0x00, 0x00}},
                    StoredCase{"StringOfOddLength", REG_SZ, {0x61, 0x00, 0x62}},
                    StoredCase{"EmptyString", REG_SZ, {}},
                    StoredCase{"Dword", REG_DWORD, {0x01, 0x02, 0x03, 0x04}},
                    StoredCase{"Binary", REG_BINARY, {0xFF, 0x00, 0x7F}}),
    testing_support::RowName());

TEST_F(RegistryTest, NullOrEmptyNameReadsTheDefaultValue) {
  const HKEY key = OpenExisting(kKey.data());
  EXPECT_EQ(Query(key, nullptr, 260).status, Status(ERROR_FILE_NOT_FOUND))
      << "a key has no default value until one is set";
  // The default value is stored under the empty name, and a null name in a query means the same
  // value.
  Registry().SetString(HKEY_LOCAL_MACHINE, kKey, u"", u"default");
  for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u""}) {
    // "default" and its NUL are 8 units, so 16 bytes.
    EXPECT_EQ(Query(key, name, 260), (Queried{Status(ERROR_SUCCESS), REG_SZ, 16}));
  }
}

TEST_F(RegistryTest, KeysOpenRelativeToAnOpenKeyAndReopenThemselves) {
  const HKEY ports = OpenExisting(u"SYSTEM\\Velloway\\Ports");
  const HKEY port = OpenExisting(u"ip_10.0.0.5", ports);
  EXPECT_EQ(Query(port, u"HostName", 260).status, Status(ERROR_SUCCESS));
  for (const char16_t* itself : {static_cast<const char16_t*>(nullptr), u""}) {
    const HKEY again = OpenExisting(itself, port);
    EXPECT_NE(again, port) << "a new handle to the same key";
    EXPECT_EQ(Query(again, u"HostName", 260).status, Status(ERROR_SUCCESS));
  }
  // These are ports, port and the two handles from reopening: each successful open counts by
  // itself, even for a key that is open already.
  EXPECT_EQ(Registry().OpenKeyCount(), 4u);
}

TEST_F(RegistryTest, ClosingGivesBackTheKeyOnce) {
  // Open is used here rather than OpenExisting because the test closes both keys itself and checks
  // the count after each step.
  const Opened first = Open(HKEY_LOCAL_MACHINE, kKey.data());
  const Opened second = Open(HKEY_LOCAL_MACHINE, kKey.data());
  Open(HKEY_LOCAL_MACHINE, u"SYSTEM\\Missing");
  EXPECT_EQ(Registry().OpenKeyCount(), 2u) << "a failed open holds no key";
  EXPECT_EQ(RegCloseKey(first.key), Status(ERROR_SUCCESS));
  EXPECT_EQ(Registry().OpenKeyCount(), 1u);
  EXPECT_EQ(RegCloseKey(first.key), Status(ERROR_INVALID_HANDLE)) << "closed already";
  EXPECT_EQ(Query(first.key, u"HostName", 260).status, Status(ERROR_INVALID_HANDLE));
  EXPECT_EQ(RegCloseKey(second.key), Status(ERROR_SUCCESS));
  EXPECT_EQ(Registry().OpenKeyCount(), 0u);
}

TEST_F(RegistryTest, UnknownHandlesAreRefused) {
  for (const HKEY handle : {kBogusKey, static_cast<HKEY>(nullptr)}) {
    EXPECT_EQ(RegCloseKey(handle), Status(ERROR_INVALID_HANDLE));
    EXPECT_EQ(Open(handle, u"SYSTEM").status, Status(ERROR_INVALID_HANDLE));
    EXPECT_EQ(Query(handle, u"HostName", 260).status, Status(ERROR_INVALID_HANDLE));
  }
  // The hive's handle is predefined and was not handed out by an open, so closing it succeeds
  // without giving anything back.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), Status(ERROR_SUCCESS)) << "hives close harmlessly";
  EXPECT_EQ(Open(HKEY_CLASSES_ROOT, kKey.data()).status, Status(ERROR_FILE_NOT_FOUND))
      << "each hive has its own keys";
}

TEST_F(RegistryTest, BadParametersAreRefused) {
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey.data(), 0, KEY_READ, nullptr),
            Status(ERROR_INVALID_PARAMETER));
  const HKEY key = OpenExisting(kKey.data());
  DWORD reserved = 0;
  DWORD size = 260;
  BYTE data[260] = {};
  // Each of these queries breaks one rule and is otherwise valid, so the refusal can only come
  // from that: first a reserved pointer that is not null, then a buffer without a size.
  EXPECT_EQ(RegQueryValueExW(key, u"HostName", &reserved, nullptr, data, &size),
            Status(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(RegQueryValueExW(key, u"HostName", nullptr, nullptr, data, nullptr),
            Status(ERROR_INVALID_PARAMETER))
      << "a buffer without its size";
  // The one open key is the valid one above. The open that had nowhere to put its handle must not
  // have taken one, because nobody could ever close it.
  EXPECT_EQ(Registry().OpenKeyCount(), 1u);
}

TEST_F(RegistryTest, FailNextCallFailsOneCallOfThatKind) {
  constexpr LSTATUS kAccessDenied = 5;
  // A fault waits for the next call of its kind and is used up by it, which is why opening the
  // same key succeeds further down.
  Registry().FailNextCall(RegistryCall::RegOpenKeyExW, kAccessDenied);
  const Opened refused = Open(HKEY_LOCAL_MACHINE, kKey.data());
  EXPECT_EQ(refused.status, kAccessDenied);
  EXPECT_EQ(refused.key, nullptr);
  EXPECT_EQ(Registry().OpenKeyCount(), 0u);

  const HKEY key = OpenExisting(kKey.data());
  Registry().FailNextCall(RegistryCall::RegQueryValueExW, kAccessDenied);
  EXPECT_EQ(Query(key, u"HostName", 260), (Queried{kAccessDenied, kSentinel, 260}))
      << "the failed query writes nothing";
  EXPECT_EQ(Query(key, u"HostName", 260).status, Status(ERROR_SUCCESS));

  // The fault strikes before anything is released. Teardown then closes the key in earnest, as
  // OpenExisting has remembered it and the fault is spent.
  Registry().FailNextCall(RegistryCall::RegCloseKey, Status(ERROR_INVALID_HANDLE));
  EXPECT_EQ(RegCloseKey(key), Status(ERROR_INVALID_HANDLE));
  EXPECT_EQ(Registry().OpenKeyCount(), 1u) << "the key stays open when its close fails";
}

TEST_F(RegistryTest, CallsAreCountedAndRecorded) {
  // Spelled differently from the stored key, to show that the record keeps the caller's spelling
  // and not the stored one.
  const Opened opened = Open(HKEY_LOCAL_MACHINE, u"system\\VELLOWAY\\Ports\\IP_10.0.0.5");
  Open(HKEY_LOCAL_MACHINE, u"SYSTEM\\Missing");
  BYTE data[260] = {};
  DWORD size = sizeof data;
  DWORD type = REG_SZ;
  RegQueryValueExW(opened.key, u"hostname", nullptr, &type, data, &size);
  data[7] = 1;
  // The size is both input and output: the first query left 32 in it, so it has to be set again
  // for the second record to show 260.
  size = sizeof data;
  RegQueryValueExW(opened.key, u"Other", nullptr, nullptr, data, &size);
  RegCloseKey(opened.key);

  using OpenEntry = std::tuple<std::u16string, DWORD, REGSAM, LSTATUS>;
  // Reducing the records to tuples lets one comparison cover their number, order and contents.
  std::vector<OpenEntry> opens;
  for (const win32::RegOpenKeyRecord& record : Registry().OpenCalls()) {
    opens.emplace_back(record.path, record.options, record.access, record.result);
  }
  EXPECT_EQ(opens,
            (std::vector<OpenEntry>{{u"HKEY_LOCAL_MACHINE\\system\\VELLOWAY\\Ports\\IP_10.0.0.5", 0,
                                     KEY_READ, Status(ERROR_SUCCESS)},
                                    {u"HKEY_LOCAL_MACHINE\\SYSTEM\\Missing", 0, KEY_READ,
                                     Status(ERROR_FILE_NOT_FOUND)}}))
      << "the path as asked for, hive first";

  using QueryEntry = std::tuple<std::u16string, DWORD, DWORD, bool, LSTATUS>;
  std::vector<QueryEntry> queries;
  for (const win32::RegQueryValueRecord& record : Registry().QueryCalls()) {
    queries.emplace_back(record.valueName, record.typeIn, record.sizeIn, record.bufferWasZeroed,
                         record.result);
  }
  // The type is recorded as it stood before the call: REG_SZ was preset for the first query, and
  // the null pointer of the second is noted as 0.
  EXPECT_EQ(queries,
            (std::vector<QueryEntry>{{u"hostname", REG_SZ, 260, true, Status(ERROR_SUCCESS)},
                                     {u"Other", 0, 260, false, Status(ERROR_FILE_NOT_FOUND)}}));

  EXPECT_EQ(Registry().CallCount(RegistryCall::RegOpenKeyExW), 2u);
  EXPECT_EQ(Registry().CallCount(RegistryCall::RegQueryValueExW), 2u);
  EXPECT_EQ(Registry().CallCount(RegistryCall::RegCloseKey), 1u);
}

TEST_F(RegistryTest, ResetForgetsKeysHandlesFaultsAndRecords) {
  const Opened opened = Open(HKEY_LOCAL_MACHINE, kKey.data());
  Registry().FailNextCall(RegistryCall::RegOpenKeyExW, 5);
  Registry().Reset();
  // The records and counts are checked before the two calls at the end, which are registry calls
  // themselves and would be counted anew.
  EXPECT_EQ(Registry().OpenKeyCount(), 0u);
  EXPECT_TRUE(Registry().OpenCalls().empty());
  EXPECT_EQ(Registry().CallCount(RegistryCall::RegOpenKeyExW), 0u);
  EXPECT_EQ(RegCloseKey(opened.key), Status(ERROR_INVALID_HANDLE));
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, kKey.data()).status, Status(ERROR_FILE_NOT_FOUND))
      << "the key is gone and the fault with it";
}

struct HiveCase {
  const char* name;
  const char16_t* text;
  std::optional<HKEY> hive;
};

void PrintTo(const HiveCase& row, std::ostream* out) {
  *out << row.name;
}

// HiveFromName is tested as a plain function, so this class does without the fixture and its
// stored key.
class HiveNameTest : public testing::TestWithParam<HiveCase> {};

TEST_P(HiveNameTest, HiveFromName) {
  EXPECT_EQ(win32::HiveFromName(GetParam().text), GetParam().hive);
}

// The text has to be the whole name of a hive, long or short and in either case. HKLM\SYSTEM gives
// nothing, so a caller with a full path must split off the hive first.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiveNameTest,
    testing::Values(HiveCase{"LocalMachine", u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                    HiveCase{"LocalMachineShort", u"HKLM", HKEY_LOCAL_MACHINE},
                    HiveCase{"LowerCase", u"hkey_local_machine", HKEY_LOCAL_MACHINE},
                    HiveCase{"ClassesRoot", u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                    HiveCase{"ClassesRootShort", u"hkcr", HKEY_CLASSES_ROOT},
                    HiveCase{"CurrentUser", u"HKCU", HKEY_CURRENT_USER},
                    HiveCase{"Unknown", u"HKEY_NOWHERE", std::nullopt},
                    HiveCase{"Empty", u"", std::nullopt},
                    HiveCase{"WithAPath", u"HKLM\\SYSTEM", std::nullopt}),
    testing_support::RowName());

}  // namespace
