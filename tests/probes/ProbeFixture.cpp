#include "tests/probes/ProbeFixture.h"

#include "probes/KelHelper.h"
#include "probes/OcrComponents.h"
#include "win32/Machine.h"

void PrintTo(const GUID& guid, std::ostream* out) {
  const std::u16string text = win32::GuidText(guid);
  *out << std::string(text.begin(), text.end());
}

namespace probe_testing {

std::string ComponentFile(std::string_view name) {
  return std::string(PROBE_COMPONENT_DIR) + "/lib" + std::string(name) + ".so";
}

std::u16string ComponentPath(std::string_view name) {
  const std::string file = ComponentFile(name);
  return std::u16string(file.begin(), file.end());  // the build folder's path is ASCII
}

void RegisterComponent(const CLSID& clsid, std::string_view name) {
  win32::Com().RegisterInprocServer(clsid, ComponentPath(name));
}

std::size_t CreationAttempts(const CLSID& clsid) {
  return win32::Com().Creations(clsid).size();
}

std::string CreationOrder() {
  std::string order;
  for (const win32::ComCallRecord& record : win32::Com().Calls()) {
    if (record.call == win32::ComCall::CoCreateInstance) {
      order += record.clsid == CLSID_KelOCRWrapper ? 'K' : record.clsid == CLSID_VQOCR ? 'V' : '?';
    }
  }
  return order;
}

void SetDocumentAnswer(bool answer) {
  RegisterComponent(CLSID_KelOCRWrapper, answer ? "kel_answer_1" : "kel_answer_0");
  ASSERT_TRUE(NativeWrapper::KelHelper::IsInstalled());
  ASSERT_EQ(NativeWrapper::KelHelper::IsDocSupported(), answer);
  win32::Registry().Reset();
  win32::Com().Reset();
  probe_components::ClearRecords();
}

void ProbeTest::SetUp() {
  win32::ResetMachine();
  probe_components::ClearRecords();
}

void ProbeTest::TearDown() {
  win32::ResetMachine();
  probe_components::ClearRecords();
}

}  // namespace probe_testing
