#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/RowName.h"
#include "tests/win32/Sentinel.h"
#include "win32/LastError.h"
#include "win32/Machine.h"
#include "win32/Spooler.h"
#include "win32/WinError.h"

namespace {

using testing_support::kSentinel;
using win32::Spooler;
using win32::SpoolerCall;

// What one enumeration call left behind, checked and printed as one.
struct Outcome {
  BOOL result;
  DWORD lastError;
  DWORD needed;
  DWORD returned;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "result " << outcome.result << ", last error " << outcome.lastError << ", needed "
       << outcome.needed << ", returned " << outcome.returned;
}

using Call = std::function<BOOL(LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned)>;

// One call with the sentinel in the last error and in both counts.
Outcome Observe(const Call& call, LPBYTE buffer, DWORD size) {
  Outcome outcome{FALSE, 0, kSentinel, kSentinel};
  SetLastError(kSentinel);
  outcome.result = call(buffer, size, &outcome.needed, &outcome.returned);
  outcome.lastError = GetLastError();
  return outcome;
}

constexpr BYTE kUntouched = 0xA5;

// A caller's buffer, filled with a pattern so that a test sees what was
// written. A buffer of no bytes still has an address, as new BYTE[0] does.
class Buffer {
 public:
  explicit Buffer(DWORD size) : bytes_(size + 1, kUntouched), size_(size) {}
  LPBYTE data() { return bytes_.data(); }
  const BYTE* data() const { return bytes_.data(); }
  DWORD size() const { return size_; }
  bool UntouchedFrom(std::size_t offset) const {
    for (std::size_t i = offset; i < size_; ++i) {
      if (bytes_[i] != kUntouched) {
        return false;
      }
    }
    return true;
  }
  template <class Record>
  const Record& At(std::size_t index) const {
    return reinterpret_cast<const Record*>(bytes_.data())[index];
  }

  // Whether the string lies, NUL and all, in [offset, end) of the buffer.
  bool Holds(const char16_t* text, std::size_t offset, std::size_t end) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(data());
    const auto at = reinterpret_cast<std::uintptr_t>(text);
    const std::size_t bytes = (std::u16string_view(text).size() + 1) * sizeof(char16_t);
    return at >= begin + offset && at + bytes <= begin + end;
  }

 private:
  std::vector<BYTE> bytes_;
  DWORD size_;
};

// The bytes that a string takes behind the records, its NUL included.
DWORD StringBytes(const std::u16string& text) {
  return static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
}

// The two enumerations share their protocol; each traits class says how to
// call one and how to give the machine one more entry for it.
struct Printers {
  using Record = PRINTER_INFO_2W;
  static constexpr SpoolerCall kCall = SpoolerCall::EnumPrintersW;
  static BOOL Enumerate(LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
    return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer, size, needed, returned);
  }
  // Adds an entry; returns the bytes that the list needs for it.
  static DWORD Add(const std::u16string& name) {
    Spooler().AddPrinter({name, u"IP_" + name, u"Driver " + name});
    return static_cast<DWORD>(sizeof(Record)) + StringBytes(name) + StringBytes(u"IP_" + name) +
           StringBytes(u"Driver " + name);
  }
  static std::u16string NameOf(const Record& record) { return record.pPrinterName; }
};

struct Ports {
  using Record = PORT_INFO_2W;
  static constexpr SpoolerCall kCall = SpoolerCall::EnumPortsW;
  static BOOL Enumerate(LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
    return EnumPortsW(nullptr, 2, buffer, size, needed, returned);
  }
  static DWORD Add(const std::u16string& name) {
    Spooler().AddPort({name, u"TCPMON.DLL", u"Standard TCP/IP Port"});
    return static_cast<DWORD>(sizeof(Record)) + StringBytes(name) + StringBytes(u"TCPMON.DLL") +
           StringBytes(u"Standard TCP/IP Port");
  }
  static std::u16string NameOf(const Record& record) { return record.pPortName; }
};

class SpoolerTest : public testing::Test {
 protected:
  void SetUp() override { win32::ResetMachine(); }
  void TearDown() override { win32::ResetMachine(); }
};

// One of the two enumerations, as a row of the tests that they share.
struct Kind {
  const char* name;
  SpoolerCall call;
  BOOL (*enumerate)(LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned);
  DWORD (*add)(const std::u16string& name);
  std::u16string (*nameOf)(const Buffer& buffer, std::size_t index);
};

void PrintTo(const Kind& kind, std::ostream* out) {
  *out << kind.name;
}

template <class Traits>
Kind KindOf(const char* name) {
  return {name, Traits::kCall, Traits::Enumerate, Traits::Add,
          [](const Buffer& buffer, std::size_t index) {
            return Traits::NameOf(buffer.At<typename Traits::Record>(index));
          }};
}

class EnumerationTest : public SpoolerTest, public testing::WithParamInterface<Kind> {
 protected:
  static std::u16string NameAt(std::size_t index) {
    return u"entry" + std::u16string(1, static_cast<char16_t>(u'a' + index));
  }
  // Adds entries named after their position; returns the bytes the list needs.
  static DWORD AddEntries(std::size_t count) {
    DWORD needed = 0;
    for (std::size_t i = 0; i < count; ++i) {
      needed += GetParam().add(NameAt(i));
    }
    return needed;
  }
  static Outcome Observe(LPBYTE buffer, DWORD size) {
    return ::Observe(GetParam().enumerate, buffer, size);
  }
  static Outcome Observe(Buffer& buffer) { return Observe(buffer.data(), buffer.size()); }
};

INSTANTIATE_TEST_SUITE_P(Calls, EnumerationTest,
                         testing::Values(KindOf<Printers>("EnumPrintersW"),
                                         KindOf<Ports>("EnumPortsW")),
                         testing_support::RowName());

TEST_P(EnumerationTest, SizeQueryWithRecordsFailsWithInsufficientBuffer) {
  const DWORD needed = AddEntries(2);
  EXPECT_EQ(Observe(nullptr, 0), (Outcome{FALSE, ERROR_INSUFFICIENT_BUFFER, needed, 0}));
}

TEST_P(EnumerationTest, SizeQueryWithoutRecordsSucceedsWithNothingNeeded) {
  EXPECT_EQ(Observe(nullptr, 0), (Outcome{TRUE, kSentinel, 0, 0}));
  Buffer none(0);
  EXPECT_EQ(Observe(none), (Outcome{TRUE, kSentinel, 0, 0}))
      << "the fetch into a buffer of no bytes succeeds too";
}

TEST_P(EnumerationTest, BufferOneByteShortFailsAndWritesNothing) {
  const DWORD needed = AddEntries(3);
  Buffer buffer(needed - 1);
  EXPECT_EQ(Observe(buffer), (Outcome{FALSE, ERROR_INSUFFICIENT_BUFFER, needed, 0}));
  EXPECT_TRUE(buffer.UntouchedFrom(0));
  Buffer none(0);
  EXPECT_EQ(Observe(none), (Outcome{FALSE, ERROR_INSUFFICIENT_BUFFER, needed, 0}));
}

TEST_P(EnumerationTest, ExactBufferReceivesEveryRecordInOrder) {
  const DWORD needed = AddEntries(3);
  Buffer buffer(needed);
  EXPECT_EQ(Observe(buffer), (Outcome{TRUE, kSentinel, needed, 3}))
      << "success leaves the last error alone";
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(GetParam().nameOf(buffer, i), NameAt(i));
  }
}

TEST_P(EnumerationTest, LargerBufferIsWrittenOnlyAsFarAsNeeded) {
  const DWORD needed = AddEntries(2);
  Buffer buffer(needed + 64);
  EXPECT_EQ(Observe(buffer), (Outcome{TRUE, kSentinel, needed, 2}));
  EXPECT_TRUE(buffer.UntouchedFrom(needed));
}

TEST_P(EnumerationTest, RecordsAreCopiesThatOutliveChangesToTheMachine) {
  const DWORD needed = AddEntries(1);
  Buffer buffer(needed);
  ASSERT_EQ(Observe(buffer), (Outcome{TRUE, kSentinel, needed, 1}));
  win32::ResetMachine();
  GetParam().add(u"other");
  EXPECT_EQ(GetParam().nameOf(buffer, 0), NameAt(0));
}

TEST_P(EnumerationTest, FailNextCallFailsOneCallWithoutWriting) {
  const DWORD needed = AddEntries(1);
  Spooler().FailNextCall(GetParam().call, RPC_S_SERVER_UNAVAILABLE);
  Buffer buffer(needed);
  EXPECT_EQ(Observe(buffer), (Outcome{FALSE, RPC_S_SERVER_UNAVAILABLE, kSentinel, kSentinel}));
  EXPECT_TRUE(buffer.UntouchedFrom(0));
  EXPECT_EQ(Observe(buffer), (Outcome{TRUE, kSentinel, needed, 1})) << "only the next call fails";
}

TEST_P(EnumerationTest, EntryAddedBetweenSizeQueryAndFetchFailsTheFetch) {
  const DWORD needed = AddEntries(1);
  int actions = 0;
  DWORD lateNeeds = 0;
  Spooler().AfterNextCall(GetParam().call, [&] {
    ++actions;
    lateNeeds = GetParam().add(u"late");
  });
  ASSERT_EQ(Observe(nullptr, 0), (Outcome{FALSE, ERROR_INSUFFICIENT_BUFFER, needed, 0}));
  Buffer buffer(needed);
  EXPECT_EQ(Observe(buffer), (Outcome{FALSE, ERROR_INSUFFICIENT_BUFFER, needed + lateNeeds, 0}));
  EXPECT_TRUE(buffer.UntouchedFrom(0));

  Buffer grown(needed + lateNeeds);
  EXPECT_EQ(Observe(grown), (Outcome{TRUE, kSentinel, needed + lateNeeds, 2}));
  EXPECT_EQ(GetParam().nameOf(grown, 1), u"late");
  EXPECT_EQ(actions, 1) << "the action runs once";
}

TEST_P(EnumerationTest, CallsAreCountedAndRecordedInOrder) {
  const DWORD needed = AddEntries(1);
  Buffer buffer(needed);
  Observe(nullptr, 0);
  Observe(buffer);
  using Entry = std::tuple<SpoolerCall, bool, DWORD, BOOL, DWORD>;
  std::vector<Entry> calls;
  for (const win32::SpoolerCallRecord& record : Spooler().Calls()) {
    calls.emplace_back(record.call, record.hadBuffer, record.cbBuf, record.result,
                       record.lastError);
  }
  EXPECT_EQ(calls, (std::vector<Entry>{{GetParam().call, false, 0, FALSE, 122},
                                       {GetParam().call, true, needed, TRUE, kSentinel}}));
  EXPECT_EQ(Spooler().CallCount(GetParam().call), 2u);
}

// Bad arguments: each fails with its own error and writes nothing.
struct BadArgumentCase {
  const char* name;
  Call call;
  DWORD error;
};

void PrintTo(const BadArgumentCase& row, std::ostream* out) {
  *out << row.name;
}

char16_t remoteServer[] = u"\\\\printserver";

const BadArgumentCase kBadArguments[] = {
    {"EnumPrintersLevel1",
     [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD r) {
       return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 1, b, s, n, r);
     },
     ERROR_INVALID_LEVEL},
    {"EnumPrintersLevel4",
     [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD r) {
       return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, b, s, n, r);
     },
     ERROR_INVALID_LEVEL},
    {"EnumPrintersNoFlags",
     [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD r) {
       return EnumPrintersW(0, nullptr, 2, b, s, n, r);
     },
     ERROR_INVALID_FLAGS},
    {"EnumPrintersOnlyAnotherFlag",
     [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD r) {
       return EnumPrintersW(0x8, nullptr, 2, b, s, n, r);
     },
     ERROR_INVALID_FLAGS},
    {"EnumPrintersRemoteName",
     [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD r) {
       return EnumPrintersW(PRINTER_ENUM_LOCAL, remoteServer, 2, b, s, n, r);
     },
     ERROR_INVALID_NAME},
    {"EnumPrintersNullNeeded",
     [](LPBYTE b, DWORD s, LPDWORD, LPDWORD r) {
       return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, b, s, nullptr, r);
     },
     RPC_X_NULL_REF_POINTER},
    {"EnumPrintersNullReturned",
     [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD) {
       return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, b, s, n, nullptr);
     },
     RPC_X_NULL_REF_POINTER},
    {"EnumPrintersNullBufferWithASize",
     [](LPBYTE, DWORD s, LPDWORD n, LPDWORD r) {
       return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, s, n, r);
     },
     ERROR_INVALID_USER_BUFFER},
    {"EnumPortsLevel1",
     [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD r) { return EnumPortsW(nullptr, 1, b, s, n, r); },
     ERROR_INVALID_LEVEL},
    {"EnumPortsLevel3",
     [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD r) { return EnumPortsW(nullptr, 3, b, s, n, r); },
     ERROR_INVALID_LEVEL},
    {"EnumPortsRemoteName",
     [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD r) {
       return EnumPortsW(remoteServer, 2, b, s, n, r);
     },
     ERROR_INVALID_NAME},
    {"EnumPortsNullNeeded",
     [](LPBYTE b, DWORD s, LPDWORD, LPDWORD r) { return EnumPortsW(nullptr, 2, b, s, nullptr, r); },
     RPC_X_NULL_REF_POINTER},
    {"EnumPortsNullReturned",
     [](LPBYTE b, DWORD s, LPDWORD n, LPDWORD) { return EnumPortsW(nullptr, 2, b, s, n, nullptr); },
     RPC_X_NULL_REF_POINTER},
    {"EnumPortsNullBufferWithASize",
     [](LPBYTE, DWORD s, LPDWORD n, LPDWORD r) { return EnumPortsW(nullptr, 2, nullptr, s, n, r); },
     ERROR_INVALID_USER_BUFFER},
};

class BadArgumentTest : public SpoolerTest, public testing::WithParamInterface<BadArgumentCase> {};

TEST_P(BadArgumentTest, FailsWithItsErrorAndWritesNothing) {
  Printers::Add(u"printer");
  Ports::Add(u"port");
  Buffer buffer(4096);
  EXPECT_EQ(Observe(GetParam().call, buffer.data(), buffer.size()),
            (Outcome{FALSE, GetParam().error, kSentinel, kSentinel}));
  EXPECT_TRUE(buffer.UntouchedFrom(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadArgumentTest, testing::ValuesIn(kBadArguments),
                         testing_support::RowName());

TEST_F(SpoolerTest, EmptyServerNameIsTheLocalMachine) {
  char16_t empty[] = u"";
  const DWORD printerBytes = Printers::Add(u"printer");
  const DWORD portBytes = Ports::Add(u"port");
  const auto printers = [&](LPBYTE b, DWORD s, LPDWORD n, LPDWORD r) {
    return EnumPrintersW(PRINTER_ENUM_LOCAL, empty, 2, b, s, n, r);
  };
  const auto ports = [&](LPBYTE b, DWORD s, LPDWORD n, LPDWORD r) {
    return EnumPortsW(empty, 2, b, s, n, r);
  };
  EXPECT_EQ(Observe(printers, nullptr, 0),
            (Outcome{FALSE, ERROR_INSUFFICIENT_BUFFER, printerBytes, 0}));
  EXPECT_EQ(Observe(ports, nullptr, 0), (Outcome{FALSE, ERROR_INSUFFICIENT_BUFFER, portBytes, 0}));
}

TEST_F(SpoolerTest, PrinterRecordsCarryTheirStringsInsideTheCallersBuffer) {
  Spooler().SetPrinters({
      {u"Front desk", u"IP_10.0.0.5", u"Generic PCL"},
      {u"Bare", std::nullopt, std::nullopt},
      {u"B\u00FCro \u20AC", u"", u"Treiber"},
  });
  const DWORD strings = StringBytes(u"Front desk") + StringBytes(u"IP_10.0.0.5") +
                        StringBytes(u"Generic PCL") + StringBytes(u"Bare") +
                        StringBytes(u"B\u00FCro \u20AC") + StringBytes(u"") +
                        StringBytes(u"Treiber");
  const DWORD needed = 3 * DWORD{sizeof(PRINTER_INFO_2W)} + strings;
  Buffer buffer(needed);
  ASSERT_EQ(Observe(Printers::Enumerate, buffer.data(), buffer.size()),
            (Outcome{TRUE, kSentinel, needed, 3}));

  const std::size_t stringsStart = 3 * DWORD{sizeof(PRINTER_INFO_2W)};
  const auto expectInside = [&](const char16_t* text, std::u16string_view expected) {
    ASSERT_NE(text, nullptr) << "expected " << testing::PrintToString(std::u16string(expected));
    EXPECT_EQ(std::u16string_view(text), expected);
    EXPECT_TRUE(buffer.Holds(text, stringsStart, needed)) << "the string lies behind the records";
  };
  const auto& first = buffer.At<PRINTER_INFO_2W>(0);
  expectInside(first.pPrinterName, u"Front desk");
  expectInside(first.pPortName, u"IP_10.0.0.5");
  expectInside(first.pDriverName, u"Generic PCL");
  const auto& bare = buffer.At<PRINTER_INFO_2W>(1);
  expectInside(bare.pPrinterName, u"Bare");
  EXPECT_EQ(bare.pPortName, nullptr) << "a field without text is a null pointer";
  EXPECT_EQ(bare.pDriverName, nullptr);
  const auto& third = buffer.At<PRINTER_INFO_2W>(2);
  expectInside(third.pPrinterName, u"B\u00FCro \u20AC");
  expectInside(third.pPortName, u"");
  expectInside(third.pDriverName, u"Treiber");

  for (std::size_t i = 0; i < 3; ++i) {
    const auto& record = buffer.At<PRINTER_INFO_2W>(i);
    const std::initializer_list<const void*> unserved = {
        record.pServerName, record.pShareName,         record.pComment,        record.pLocation,
        record.pDevMode,    record.pSepFile,           record.pPrintProcessor, record.pDatatype,
        record.pParameters, record.pSecurityDescriptor};
    for (const void* field : unserved) {
      EXPECT_EQ(field, nullptr) << "record " << i << ": a field that is not served stays null";
    }
  }
}

TEST_F(SpoolerTest, PortRecordsCarryTheirStringsInsideTheCallersBuffer) {
  Spooler().SetPorts({
      {u"IP_10.0.0.5", u"TCPMON.DLL", u"Standard TCP/IP Port"},
      {u"USB001", std::nullopt, std::nullopt},
  });
  const DWORD needed = 2 * DWORD{sizeof(PORT_INFO_2W)} + StringBytes(u"IP_10.0.0.5") +
                       StringBytes(u"TCPMON.DLL") + StringBytes(u"Standard TCP/IP Port") +
                       StringBytes(u"USB001");
  Buffer buffer(needed);
  ASSERT_EQ(Observe(Ports::Enumerate, buffer.data(), buffer.size()),
            (Outcome{TRUE, kSentinel, needed, 2}));

  const std::size_t stringsStart = 2 * DWORD{sizeof(PORT_INFO_2W)};
  const auto& tcp = buffer.At<PORT_INFO_2W>(0);
  ASSERT_NE(tcp.pMonitorName, nullptr);
  EXPECT_EQ(std::u16string_view(tcp.pPortName), u"IP_10.0.0.5");
  EXPECT_EQ(std::u16string_view(tcp.pMonitorName), u"TCPMON.DLL");
  EXPECT_EQ(std::u16string_view(tcp.pDescription), u"Standard TCP/IP Port");
  for (const char16_t* text : {tcp.pPortName, tcp.pMonitorName, tcp.pDescription}) {
    EXPECT_TRUE(buffer.Holds(text, stringsStart, needed));
  }
  const auto& usb = buffer.At<PORT_INFO_2W>(1);
  EXPECT_EQ(std::u16string_view(usb.pPortName), u"USB001");
  EXPECT_TRUE(buffer.Holds(usb.pPortName, stringsStart, needed));
  EXPECT_EQ(usb.pMonitorName, nullptr);
  EXPECT_EQ(usb.pDescription, nullptr);
}

TEST_F(SpoolerTest, FaultsAndActionsBelongToOneKindOfCall) {
  Printers::Add(u"printer");
  const DWORD portBytes = Ports::Add(u"port");
  int actions = 0;
  Spooler().FailNextCall(SpoolerCall::EnumPrintersW, ERROR_NOT_ENOUGH_MEMORY);
  Spooler().AfterNextCall(SpoolerCall::EnumPrintersW, [&] { ++actions; });

  EXPECT_EQ(Observe(Ports::Enumerate, nullptr, 0),
            (Outcome{FALSE, ERROR_INSUFFICIENT_BUFFER, portBytes, 0}));
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(Observe(Printers::Enumerate, nullptr, 0),
            (Outcome{FALSE, ERROR_NOT_ENOUGH_MEMORY, kSentinel, kSentinel}));
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(Spooler().CallCount(SpoolerCall::EnumPortsW), 1u);
  EXPECT_EQ(Spooler().CallCount(SpoolerCall::EnumPrintersW), 1u);
}

TEST_F(SpoolerTest, ResetForgetsEntriesFaultsAndCalls) {
  Printers::Add(u"printer");
  Ports::Add(u"port");
  Spooler().FailNextCall(SpoolerCall::EnumPortsW, ERROR_NOT_ENOUGH_MEMORY);
  Observe(Printers::Enumerate, nullptr, 0);
  Spooler().Reset();
  EXPECT_TRUE(Spooler().Calls().empty());
  EXPECT_EQ(Observe(Printers::Enumerate, nullptr, 0), (Outcome{TRUE, kSentinel, 0, 0}));
  EXPECT_EQ(Observe(Ports::Enumerate, nullptr, 0), (Outcome{TRUE, kSentinel, 0, 0}));
}

}  // namespace
