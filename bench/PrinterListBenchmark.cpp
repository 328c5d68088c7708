// The listing of TCP/IP printers on machines of 10, 100 and 1000 printers,
// each on a port of its own with a host name in the registry; and, to show
// what the stand-ins add to it, one port enumeration next to a plain copy of
// the same strings, and one read of a host name.
//
// Each printer costs two enumerations of every port (the classification and
// the monitor check), so a listing reads 2n² + n records; "per_record" is the
// time per record read.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "interface/NativeHelper.h"
#include "win32/Machine.h"
#include "win32/Registry.h"
#include "win32/Spooler.h"

namespace {

constexpr std::u16string_view kPortsKey =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\";

std::u16string Number(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string PortName(std::int64_t index) {
  return u"IP_10.0." + Number(index / 250) + u"." + Number(index % 250 + 1);
}

win32::PortEntry Port(std::int64_t index) {
  return {PortName(index), u"TCPMON.DLL", u"Standard TCP/IP Port"};
}

// A machine of `count` TCP/IP printers, each on its own port, each port with
// a HostName.
void SetUpOffice(std::int64_t count) {
  win32::ResetMachine();
  for (std::int64_t i = 0; i < count; ++i) {
    win32::Spooler().AddPort(Port(i));
    win32::Spooler().AddPrinter({u"Printer " + Number(i), PortName(i), u"Generic PCL 6"});
    win32::Registry().SetString(HKEY_LOCAL_MACHINE, std::u16string(kPortsKey) + PortName(i),
                                u"HostName", u"printer-" + Number(i) + u".office.example");
  }
}

// The stand-in logs every call for the tests to read. A benchmark starts
// from a fresh machine now and then (outside the timing), so that the log
// does not grow without bound.
class FreshMachine {
 public:
  explicit FreshMachine(std::int64_t count) : count_(count) { SetUpOffice(count_); }
  ~FreshMachine() { win32::ResetMachine(); }
  void Renew(benchmark::State& state) {
    if (++iterations_ % 1024 == 0) {
      state.PauseTiming();
      SetUpOffice(count_);
      state.ResumeTiming();
    }
  }

 private:
  std::int64_t count_;
  std::int64_t iterations_ = 0;
};

// Time per record, as Google Benchmark shows an inverted rate.
benchmark::Counter PerRecord(double recordsPerIteration) {
  return benchmark::Counter(recordsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void GetTCPIPPrinterList(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  FreshMachine machine(count);
  NativeWrapper::NativeHelper helper;
  for (auto _ : state) {
    machine.Renew(state);
    const NativeWrapper::TCPIPPrinterList list = System::gcnew<
        System::Collections::Generic::List<System::Handle<NativeWrapper::TCPIPPrinter>>>();
    if (!helper.GetTCPIPPrinterList(list) || list->Count() != count) {
      state.SkipWithError("the listing did not list every printer");
      break;
    }
    benchmark::DoNotOptimize(list);
  }
  const auto n = static_cast<double>(count);
  state.counters["per_record"] = PerRecord(2 * n * n + n);
}

// One enumeration of the ports as the library makes it: the size query, a
// buffer of that size, the fetch.
void EnumeratePorts(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  FreshMachine machine(count);
  for (auto _ : state) {
    machine.Renew(state);
    DWORD needed = 0;
    DWORD returned = 0;
    ::EnumPortsW(nullptr, 2, nullptr, 0, &needed, &returned);
    const std::unique_ptr<BYTE[]> buffer(new BYTE[needed]);
    if (!::EnumPortsW(nullptr, 2, buffer.get(), needed, &needed, &returned)) {
      state.SkipWithError("the fetch failed");
      break;
    }
    benchmark::DoNotOptimize(buffer.get());
  }
  state.counters["per_record"] = PerRecord(static_cast<double>(count));
}

// One read of a port's host name as the library makes it: open the port's
// key, read "HostName" into 260 bytes, close the key.
void ReadHostName(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  FreshMachine machine(count);
  std::vector<std::u16string> keys;
  for (std::int64_t i = 0; i < count; ++i) {
    keys.push_back(std::u16string(kPortsKey) + PortName(i));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    machine.Renew(state);
    HKEY key = nullptr;
    char16_t hostName[130] = {};
    DWORD size = sizeof hostName;
    DWORD type = REG_SZ;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keys[next].c_str(), 0, KEY_READ, &key) != 0 ||
        RegQueryValueExW(key, u"HostName", nullptr, &type, reinterpret_cast<LPBYTE>(hostName),
                         &size) != 0) {
      state.SkipWithError("the host name was not read");
      break;
    }
    RegCloseKey(key);
    benchmark::DoNotOptimize(hostName);
    next = (next + 1) % keys.size();
  }
}

// The floor for an enumeration: a buffer of the same size, and each port's
// strings copied into it.
void CopyPortStrings(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  std::vector<win32::PortEntry> ports;
  std::size_t bytes = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    ports.push_back(Port(i));
    bytes += sizeof(PORT_INFO_2W);
    for (const auto* text :
         {&ports.back().name, &ports.back().monitorName, &ports.back().description}) {
      bytes += (text->value().size() + 1) * sizeof(char16_t);
    }
  }
  for (auto _ : state) {
    const std::unique_ptr<BYTE[]> buffer(new BYTE[bytes]);
    BYTE* cursor = buffer.get() + ports.size() * sizeof(PORT_INFO_2W);
    for (const win32::PortEntry& port : ports) {
      for (const auto* text : {&port.name, &port.monitorName, &port.description}) {
        const std::size_t size = (text->value().size() + 1) * sizeof(char16_t);
        std::memcpy(cursor, text->value().c_str(), size);
        cursor += size;
      }
    }
    benchmark::DoNotOptimize(buffer.get());
  }
  state.counters["per_record"] = PerRecord(static_cast<double>(count));
}

}  // namespace

BENCHMARK(GetTCPIPPrinterList)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(EnumeratePorts)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadHostName)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);
BENCHMARK(CopyPortStrings)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
