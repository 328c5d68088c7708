#include <gtest/gtest.h>

#include <string>

#include "host/CommandLine.h"
#include "host/MachineFile.h"
#include "probes/KelHelper.h"
#include "probes/OcrComponents.h"
#include "tests/probes/ProbeFixture.h"
#include "win32/Imm.h"
#include "win32/ImmState.h"
#include "win32/Machine.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

HWND Window(std::uintptr_t handle) {
  return reinterpret_cast<HWND>(handle);
}

// The conversion mode of the window's context, or -1 when it has none or the
// query fails.
long long ConversionOf(std::uintptr_t handle) {
  const HIMC context = ImmGetContext(Window(handle));
  if (context == nullptr) {
    return -1;
  }
  DWORD conversion = 0;
  DWORD sentence = 0;
  const BOOL answered = ImmGetConversionStatus(context, &conversion, &sentence);
  ImmReleaseContext(Window(handle), context);
  return answered ? static_cast<long long>(conversion) : -1;
}

class MachineFileTest : public probe_testing::ProbeTest {};

TEST_F(MachineFileTest, WindowsSectionSetsUpTheWindows) {
  host::LoadMachineText(R"({"windows": [
      { "handle": 4242, "context": true, "conversion": 8, "sentence": 0, "status_fails": false },
      { "handle": 17, "conversion": 4294967295 },
      { "handle": 18, "context": false, "conversion": 8 },
      { "handle": 19, "status_fails": true },
      { "handle": 18446744073709551615 }
    ]})",
                        "test");
  EXPECT_EQ(ConversionOf(4242), 8);
  EXPECT_EQ(ConversionOf(17), 4294967295);
  EXPECT_EQ(ConversionOf(18), -1);
  EXPECT_EQ(ConversionOf(19), -1);
  EXPECT_EQ(ConversionOf(18446744073709551615u), 0);  // the defaults: a context, mode 0
  EXPECT_EQ(ConversionOf(20), -1);
}

TEST_F(MachineFileTest, WindowsSectionRejectsWhatIsNoWindow) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"windows": {}})", "test: windows: expected an array, found object"},
      {R"({"windows": [4242]})", "test: windows[0]: expected an object, found number"},
      {R"({"windows": [{}]})", "test: windows[0]: a window needs its \"handle\""},
      {R"({"windows": [{"handle": 1, "title": "x"}]})", "test: windows[0]: unknown key 'title'"},
      {R"({"windows": [{"handle": 0}]})", "test: windows[0].handle: a window's handle is not 0"},
      {R"({"windows": [{"handle": -1}]})",
       "test: windows[0].handle: expected an integer from 0 to 18446744073709551615, found -1"},
      {R"({"windows": [{"handle": "4242"}]})",
       "test: windows[0].handle: expected an integer from 0 to 18446744073709551615, found "
       "\"4242\""},
      {R"({"windows": [{"handle": 1.5}]})",
       "test: windows[0].handle: expected an integer from 0 to 18446744073709551615, found 1.5"},
      {R"({"windows": [{"handle": 1}, {"handle": 1}]})",
       "test: windows[1].handle: the handle 1 is given twice"},
      {R"({"windows": [{"handle": 1, "conversion": 4294967296}]})",
       "test: windows[0].conversion: expected an integer from 0 to 4294967295, found 4294967296"},
      {R"({"windows": [{"handle": 1, "sentence": true}]})",
       "test: windows[0].sentence: expected an integer from 0 to 4294967295, found true"},
      {R"({"windows": [{"handle": 1, "context": 1}]})",
       "test: windows[0].context: expected true or false, found number"},
      {R"({"windows": [{"handle": 1, "status_fails": null}]})",
       "test: windows[0].status_fails: expected true or false, found null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      host::LoadMachineText(c.json, "test");
      ADD_FAILURE() << "accepted";
    } catch (const host::UsageError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// The registry section takes class registrations: the value named "" is the
// key's default value.
TEST_F(MachineFileTest, RegistrySectionRegistersInProcessServers) {
  host::LoadMachineText(R"({"registry": {
      "HKEY_CLASSES_ROOT\\CLSID\\{022606B2-F8F4-4E30-AE01-108A31965FA3}\\InprocServer32":
        { "": "/opt/ocr/libkel.so", "ThreadingModel": "Both" }
    }})",
                        "test");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT,
                          u"CLSID\\{022606B2-F8F4-4E30-AE01-108A31965FA3}\\InprocServer32", 0,
                          KEY_READ, &key),
            static_cast<LSTATUS>(ERROR_SUCCESS));
  char16_t path[64] = {};
  DWORD size = sizeof(path);
  DWORD type = REG_NONE;
  EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(path), &size),
            static_cast<LSTATUS>(ERROR_SUCCESS));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(std::u16string_view(path), u"/opt/ocr/libkel.so");
  EXPECT_EQ(size, sizeof(u"/opt/ocr/libkel.so"));
  RegCloseKey(key);
  // Registered, but no such library here: not installed.
  EXPECT_FALSE(NativeWrapper::KelHelper::IsInstalled());
}

TEST_F(MachineFileTest, ComponentRegisteredByTheMachineFileIsCreated) {
  const std::string json = R"({"registry": {"HKCR\\CLSID\\{022606B2-F8F4-4E30-AE01-108A31965FA3})"
                           R"(\\InprocServer32": { "": ")" +
                           probe_testing::ComponentFile("kel_answer_1") + R"(" }}})";
  host::LoadMachineText(json, "test");
  bool bDocSupported = false;
  EXPECT_TRUE(NativeWrapper::KelHelper::IsInstalled(bDocSupported));
  EXPECT_TRUE(bDocSupported);
}

}  // namespace
