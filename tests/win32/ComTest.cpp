#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <thread>

#include "probes/OcrComponents.h"
#include "tests/probes/ProbeFixture.h"
#include "win32/Com.h"
#include "win32/ComState.h"
#include "win32/Machine.h"
#include "win32/Registry.h"
#include "win32/RegistryState.h"
#include "win32/WinError.h"

namespace win32 {

void PrintTo(const ThreadCom& state, std::ostream* out) {
  const char* kinds[] = {"no apartment", "single-threaded", "multithreaded"};
  *out << kinds[static_cast<int>(state.apartment)] << ", " << state.openings << " opening(s), "
       << state.loadedLibraries << " librar(y/ies)";
}

}  // namespace win32

namespace {

using probe_components::ComponentEvent;
using probe_testing::ComponentFile;
using probe_testing::ComponentPath;
using probe_testing::RegisterComponent;

std::string Hex(HRESULT status) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(status));
  return text;
}

// A call's status and what it left in the out pointer, checked and printed together.
struct Outcome {
  HRESULT status;
  bool object;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << Hex(outcome.status) << (outcome.object ? ", an object" : ", null");
}

void* const kSentinel = reinterpret_cast<void*>(std::uintptr_t{0xBAD0BAD0});

// CoCreateInstance with a sentinel in the out pointer; an object that came
// back is released at once.
Outcome Create(const CLSID& clsid, DWORD context, const IID& iid) {
  void* object = kSentinel;
  const HRESULT status = CoCreateInstance(clsid, nullptr, context, iid, &object);
  if (object != nullptr && object != kSentinel) {
    static_cast<IUnknown*>(object)->Release();
  }
  return {status, object != nullptr};
}

bool IsLoaded(const std::string& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) {
    dlclose(handle);  // NOLOAD took a reference of its own
  }
  return handle != nullptr;
}

win32::ThreadCom ThreadState() {
  return win32::Com().CallingThread();
}

constexpr auto kNone = win32::ComApartment::None;
constexpr auto kSta = win32::ComApartment::SingleThreaded;
constexpr auto kMta = win32::ComApartment::Multithreaded;

class ComTest : public probe_testing::ProbeTest {};

TEST_F(ComTest, OpeningsOfTheSameKindNestAndTheOtherKindIsRefused) {
  EXPECT_EQ(Hex(CoInitialize(nullptr)), Hex(S_OK));
  EXPECT_EQ(Hex(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)), Hex(S_FALSE));
  EXPECT_EQ(Hex(CoInitializeEx(nullptr, COINIT_MULTITHREADED)), Hex(RPC_E_CHANGED_MODE));
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kSta, 2, 0}));
  CoUninitialize();
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kSta, 1, 0}));
  CoUninitialize();
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kNone, 0, 0}));
  CoUninitialize();  // nothing left to close
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kNone, 0, 0}));

  // Once closed, the thread may choose the other kind.
  EXPECT_EQ(Hex(CoInitializeEx(nullptr, COINIT_MULTITHREADED)), Hex(S_OK));
  EXPECT_EQ(Hex(CoInitialize(nullptr)), Hex(RPC_E_CHANGED_MODE));
  EXPECT_EQ(Hex(CoInitializeEx(nullptr, COINIT_MULTITHREADED | COINIT_DISABLE_OLE1DDE)),
            Hex(S_FALSE));
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kMta, 2, 0}));

  const auto calls = win32::Com().Calls();
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls[5].call, win32::ComCall::CoUninitialize);
  EXPECT_EQ(Hex(calls[5].result), Hex(S_FALSE));  // the CoUninitialize without an opening
  EXPECT_EQ(calls[0].context, COINIT_APARTMENTTHREADED);
  EXPECT_EQ(win32::Com().CallCount(win32::ComCall::CoInitialize), 2u);
  EXPECT_EQ(win32::Com().CallCount(win32::ComCall::CoInitializeEx), 4u);
  EXPECT_EQ(win32::Com().CallCount(win32::ComCall::CoUninitialize), 3u);
}

TEST_F(ComTest, BadArgumentsOpenNothing) {
  int reserved = 0;
  EXPECT_EQ(Hex(CoInitialize(&reserved)), Hex(E_INVALIDARG));
  EXPECT_EQ(Hex(CoInitializeEx(&reserved, COINIT_MULTITHREADED)), Hex(E_INVALIDARG));
  EXPECT_EQ(Hex(CoInitializeEx(nullptr, 0x100)), Hex(E_INVALIDARG));
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kNone, 0, 0}));

  EXPECT_EQ(Hex(CoCreateInstance(CLSID_KelOCRWrapper, nullptr, CLSCTX_SERVER, IID_IKelOCRWrapper,
                                 nullptr)),
            Hex(E_POINTER));
}

TEST_F(ComTest, EachThreadHasItsOwnApartment) {
  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_1");
  ASSERT_EQ(Hex(CoInitializeEx(nullptr, COINIT_MULTITHREADED)), Hex(S_OK));
  HRESULT otherOpening = E_UNEXPECTED;
  Outcome withoutCom{};
  Outcome withCom{};
  win32::ThreadCom otherAfterClosing{};
  std::thread other([&] {
    withoutCom = Create(CLSID_KelOCRWrapper, CLSCTX_SERVER, IID_IKelOCRWrapper);
    otherOpening = CoInitialize(nullptr);
    withCom = Create(CLSID_KelOCRWrapper, CLSCTX_SERVER, IID_IKelOCRWrapper);
    CoUninitialize();
    otherAfterClosing = ThreadState();
  });
  other.join();
  // No implicit multithreaded apartment: this thread's does not serve the other.
  EXPECT_EQ(withoutCom, (Outcome{CO_E_NOTINITIALIZED, false}));
  EXPECT_EQ(Hex(otherOpening), Hex(S_OK));
  EXPECT_EQ(withCom, (Outcome{S_OK, true}));
  EXPECT_EQ(otherAfterClosing, (win32::ThreadCom{kNone, 0, 0}));
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kMta, 1, 0}));
  CoUninitialize();
}

struct CreationCase {
  const char* name;
  const char* registered;  // the component registered as the class's server, or null
  CLSID clsid;
  DWORD context;
  IID iid;
  Outcome expected;
};

void PrintTo(const CreationCase& c, std::ostream* out) {
  *out << c.name;
}

class CreationTest : public ComTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationTest, AnswersAsThePlatform) {
  const CreationCase& c = GetParam();
  if (c.registered != nullptr) {
    RegisterComponent(c.clsid, c.registered);
  }
  ASSERT_EQ(Hex(CoInitialize(nullptr)), Hex(S_OK));
  EXPECT_EQ(Create(c.clsid, c.context, c.iid), c.expected);
  CoUninitialize();

  const auto calls = win32::Com().Creations(c.clsid);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].iid, c.iid);
  EXPECT_EQ(calls[0].context, c.context);
  EXPECT_EQ(Hex(calls[0].result), Hex(c.expected.status));
  // The class object and every object made were given back.
  for (const auto& record : probe_components::Records()) {
    EXPECT_EQ(probe_components::Count(record.component, ComponentEvent::FactoryCreated),
              probe_components::Count(record.component, ComponentEvent::FactoryReleased));
    EXPECT_EQ(probe_components::Count(record.component, ComponentEvent::ObjectCreated),
              probe_components::Count(record.component, ComponentEvent::ObjectReleased));
  }
  EXPECT_EQ(win32::Registry().OpenKeyCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Classes, CreationTest,
                         ::testing::Values(CreationCase{"registered",
                                                        "kel_answer_1",
                                                        CLSID_KelOCRWrapper,
                                                        CLSCTX_SERVER,
                                                        IID_IKelOCRWrapper,
                                                        {S_OK, true}},
                                           CreationCase{"in_process_context_alone",
                                                        "kel_answer_1",
                                                        CLSID_KelOCRWrapper,
                                                        CLSCTX_INPROC_SERVER,
                                                        IID_IKelOCRWrapper,
                                                        {S_OK, true}},
                                           CreationCase{"asked_for_IUnknown",
                                                        "kel_answer_1",
                                                        CLSID_KelOCRWrapper,
                                                        CLSCTX_SERVER,
                                                        IID_IUnknown,
                                                        {S_OK, true}},
                                           CreationCase{"context_without_in_process_servers",
                                                        "kel_answer_1",
                                                        CLSID_KelOCRWrapper,
                                                        CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
                                                        IID_IKelOCRWrapper,
                                                        {REGDB_E_CLASSNOTREG, false}},
                                           CreationCase{"not_registered",
                                                        nullptr,
                                                        CLSID_KelOCRWrapper,
                                                        CLSCTX_SERVER,
                                                        IID_IKelOCRWrapper,
                                                        {REGDB_E_CLASSNOTREG, false}},
                                           CreationCase{"interface_that_the_object_lacks",
                                                        "kel_answer_1",
                                                        CLSID_KelOCRWrapper,
                                                        CLSCTX_SERVER,
                                                        IID_IVQOCR,
                                                        {E_NOINTERFACE, false}},
                                           CreationCase{"object_without_the_interface",
                                                        "no_interface",
                                                        CLSID_VQOCR,
                                                        CLSCTX_SERVER,
                                                        IID_IVQOCR,
                                                        {E_NOINTERFACE, false}},
                                           CreationCase{"library_serving_another_class",
                                                        "kel_answer_1",
                                                        CLSID_VQOCR,
                                                        CLSCTX_SERVER,
                                                        IID_IVQOCR,
                                                        {CLASS_E_CLASSNOTAVAILABLE, false}},
                                           CreationCase{"class_object_that_fails",
                                                        "failing_factory",
                                                        CLSID_VQOCR,
                                                        CLSCTX_SERVER,
                                                        IID_IVQOCR,
                                                        {E_FAIL, false}},
                                           CreationCase{
                                               "library_missing",
                                               "no_such_component",
                                               CLSID_VQOCR,
                                               CLSCTX_SERVER,
                                               IID_IVQOCR,
                                               {HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), false}},
                                           CreationCase{"library_without_DllGetClassObject",
                                                        "probe_component_log",
                                                        CLSID_VQOCR,
                                                        CLSCTX_SERVER,
                                                        IID_IVQOCR,
                                                        {CO_E_ERRORINDLL, false}}),
                         probe_testing::ByName());

constexpr std::u16string_view kKelServerKey =
    u"CLSID\\{022606B2-F8F4-4E30-AE01-108A31965FA3}\\InprocServer32";

std::vector<BYTE> Utf16Bytes(std::u16string_view text, bool withNul) {
  std::vector<BYTE> bytes;
  for (const char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  if (withNul) {
    bytes.insert(bytes.end(), 2, 0);
  }
  return bytes;
}

TEST_F(ComTest, RegistrationIsReadFromTheServersDefaultValue) {
  const std::u16string path = ComponentPath("kel_answer_1");
  struct Registration {
    const char* name;
    std::u16string_view key;
    std::u16string_view valueName;
    DWORD type;
    std::vector<BYTE> data;
    HRESULT expected;
  } const registrations[] = {
      {"text", kKelServerKey, u"", REG_SZ, Utf16Bytes(path, true), S_OK},
      {"text without its NUL", kKelServerKey, u"", REG_SZ, Utf16Bytes(path, false), S_OK},
      {"expandable text", kKelServerKey, u"", REG_EXPAND_SZ, Utf16Bytes(path, true), S_OK},
      {"class id in lower case", u"clsid\\{022606b2-f8f4-4e30-ae01-108a31965fa3}\\inprocserver32",
       u"", REG_SZ, Utf16Bytes(path, true), S_OK},
      {"named value only", kKelServerKey, u"Path", REG_SZ, Utf16Bytes(path, true),
       REGDB_E_CLASSNOTREG},
      {"empty text", kKelServerKey, u"", REG_SZ, Utf16Bytes(u"", true), REGDB_E_CLASSNOTREG},
      {"a number", kKelServerKey, u"", REG_DWORD, {1, 0, 0, 0}, REGDB_E_CLASSNOTREG},
      {"class key without a server",
       u"CLSID\\{022606B2-F8F4-4E30-AE01-108A31965FA3}\\LocalServer32", u"", REG_SZ,
       Utf16Bytes(path, true), REGDB_E_CLASSNOTREG},
  };
  for (const Registration& registration : registrations) {
    SCOPED_TRACE(registration.name);
    win32::ResetMachine();
    win32::Registry().SetValue(HKEY_CLASSES_ROOT, registration.key, registration.valueName,
                               registration.type, registration.data);
    ASSERT_EQ(Hex(CoInitialize(nullptr)), Hex(S_OK));
    EXPECT_EQ(Create(CLSID_KelOCRWrapper, CLSCTX_SERVER, IID_IKelOCRWrapper),
              (Outcome{registration.expected, SUCCEEDED(registration.expected)}));
    CoUninitialize();
    EXPECT_EQ(win32::Registry().OpenKeyCount(), 0u);
  }
}

TEST_F(ComTest, CreationNeedsComOnTheThread) {
  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_1");
  EXPECT_EQ(Create(CLSID_KelOCRWrapper, CLSCTX_SERVER, IID_IKelOCRWrapper),
            (Outcome{CO_E_NOTINITIALIZED, false}));
  EXPECT_EQ(win32::Registry().CallCount(win32::RegistryCall::RegOpenKeyExW), 0u);
  EXPECT_TRUE(probe_components::Records().empty());
}

TEST_F(ComTest, FaultsFailTheNextCallAlone) {
  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_1");
  win32::Com().FailNextCall(win32::ComCall::CoInitialize, E_OUTOFMEMORY);
  EXPECT_EQ(Hex(CoInitialize(nullptr)), Hex(E_OUTOFMEMORY));
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kNone, 0, 0}));
  EXPECT_EQ(Hex(CoInitialize(nullptr)), Hex(S_OK));

  win32::Com().FailNextCall(win32::ComCall::CoCreateInstance, E_FAIL);
  EXPECT_EQ(Create(CLSID_KelOCRWrapper, CLSCTX_SERVER, IID_IKelOCRWrapper),
            (Outcome{E_FAIL, false}));
  EXPECT_TRUE(probe_components::Records().empty());
  EXPECT_EQ(Create(CLSID_KelOCRWrapper, CLSCTX_SERVER, IID_IKelOCRWrapper), (Outcome{S_OK, true}));

  win32::Com().FailNextCall(win32::ComCall::CoInitializeEx, RPC_E_CHANGED_MODE);
  EXPECT_EQ(Hex(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)), Hex(RPC_E_CHANGED_MODE));
  EXPECT_EQ(ThreadState().openings, 1u);
  CoUninitialize();
}

TEST_F(ComTest, LibrariesStayLoadedUntilTheApartmentCloses) {
  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_1");
  RegisterComponent(CLSID_VQOCR, "vqocr");
  const std::string kel = ComponentFile("kel_answer_1");
  const std::string vqocr = ComponentFile("vqocr");
  ASSERT_FALSE(IsLoaded(kel));

  ASSERT_EQ(Hex(CoInitialize(nullptr)), Hex(S_OK));
  EXPECT_EQ(Create(CLSID_KelOCRWrapper, CLSCTX_SERVER, IID_IKelOCRWrapper), (Outcome{S_OK, true}));
  EXPECT_EQ(Create(CLSID_KelOCRWrapper, CLSCTX_SERVER, IID_IKelOCRWrapper), (Outcome{S_OK, true}));
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kSta, 1, 1}));
  EXPECT_TRUE(IsLoaded(kel));

  ASSERT_EQ(Hex(CoInitialize(nullptr)), Hex(S_FALSE));
  EXPECT_EQ(Create(CLSID_VQOCR, CLSCTX_SERVER, IID_IVQOCR), (Outcome{S_OK, true}));
  CoUninitialize();  // an inner opening: the apartment stays
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kSta, 1, 2}));
  EXPECT_TRUE(IsLoaded(kel));
  EXPECT_TRUE(IsLoaded(vqocr));

  CoUninitialize();
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kNone, 0, 0}));
  EXPECT_FALSE(IsLoaded(kel));
  EXPECT_FALSE(IsLoaded(vqocr));
}

TEST_F(ComTest, LibraryThatGaveNoClassObjectIsFreedAtOnce) {
  RegisterComponent(CLSID_VQOCR, "kel_answer_1");  // serves only the first component's class
  ASSERT_EQ(Hex(CoInitialize(nullptr)), Hex(S_OK));
  EXPECT_EQ(Create(CLSID_VQOCR, CLSCTX_SERVER, IID_IVQOCR),
            (Outcome{CLASS_E_CLASSNOTAVAILABLE, false}));
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kSta, 1, 0}));
  EXPECT_FALSE(IsLoaded(ComponentFile("kel_answer_1")));
  CoUninitialize();
}

TEST_F(ComTest, ResetClosesTheCallingThreadsApartment) {
  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_1");
  ASSERT_EQ(Hex(CoInitialize(nullptr)), Hex(S_OK));
  ASSERT_EQ(Hex(CoInitialize(nullptr)), Hex(S_FALSE));
  EXPECT_EQ(Create(CLSID_KelOCRWrapper, CLSCTX_SERVER, IID_IKelOCRWrapper), (Outcome{S_OK, true}));
  win32::ResetMachine();
  EXPECT_EQ(ThreadState(), (win32::ThreadCom{kNone, 0, 0}));
  EXPECT_FALSE(IsLoaded(ComponentFile("kel_answer_1")));
  EXPECT_TRUE(win32::Com().Calls().empty());
}

}  // namespace
