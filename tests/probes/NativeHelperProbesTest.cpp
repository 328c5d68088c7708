#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "interface/NativeHelper.h"
#include "probes/KelHelper.h"
#include "probes/OcrComponents.h"
#include "tests/probes/ProbeFixture.h"
#include "tests/win32/WaitingFifo.h"
#include "win32/ComState.h"
#include "win32/WinError.h"

namespace {

using NativeWrapper::NativeHelper;
using probe_components::ComponentEvent;
using probe_testing::CreationOrder;
using probe_testing::RegisterComponent;

struct Method {
  const char* name;
  bool (NativeHelper::*call)();
};

constexpr std::array<Method, 5> kMethods = {{
    {"IsOcrInstalled", &NativeHelper::IsOcrInstalled},
    {"IsIdrsInstalled", &NativeHelper::IsIdrsInstalled},
    {"IsKelInstalled", &NativeHelper::IsKelInstalled},
    {"IsKEL2Installed", &NativeHelper::IsKEL2Installed},
    {"IsDocSupported", &NativeHelper::IsDocSupported},
}};

// What each method answers on one machine, and the classes that it asks
// for, in order (K the first component, V the second).
struct Outcome {
  bool result;
  const char* creations;
};

struct MachineCase {
  const char* name;
  const char* kel;                  // the build registered for the first component, or null
  const char* vqocr;                // the build registered for the second component, or null
  std::array<Outcome, 5> outcomes;  // in the order of kMethods
};

void PrintTo(const MachineCase& c, std::ostream* out) {
  *out << c.name;
}

class NativeHelperProbesTest : public probe_testing::ProbeTest,
                               public ::testing::WithParamInterface<MachineCase> {};

TEST_P(NativeHelperProbesTest, MethodsCombineTheProbes) {
  const MachineCase& c = GetParam();
  for (std::size_t i = 0; i < kMethods.size(); ++i) {
    SCOPED_TRACE(kMethods[i].name);
    // The document answer starts opposite to what a document-supporting
    // first component would leave, so that a stale read shows.
    probe_testing::SetDocumentAnswer(false);
    if (c.kel != nullptr) {
      RegisterComponent(CLSID_KelOCRWrapper, c.kel);
    }
    if (c.vqocr != nullptr) {
      RegisterComponent(CLSID_VQOCR, c.vqocr);
    }
    NativeHelper helper;
    EXPECT_EQ((helper.*kMethods[i].call)(), c.outcomes[i].result);
    EXPECT_EQ(CreationOrder(), c.outcomes[i].creations);
    for (const auto& record : probe_components::Records()) {
      EXPECT_EQ(probe_components::Count(record.component, ComponentEvent::ObjectCreated),
                probe_components::Count(record.component, ComponentEvent::ObjectReleased));
      EXPECT_EQ(probe_components::Count(record.component, ComponentEvent::UnexpectedCall), 0u);
      if (record.event == ComponentEvent::ObjectReleased) {
        EXPECT_EQ(record.comOpenings, 1u);
      }
    }
    EXPECT_EQ(win32::Com().CallCount(win32::ComCall::CoInitialize),
              win32::Com().CallCount(win32::ComCall::CoUninitialize));
  }
}

constexpr Outcome T(const char* creations) {
  return {true, creations};
}
constexpr Outcome F(const char* creations) {
  return {false, creations};
}

INSTANTIATE_TEST_SUITE_P(
    Machines, NativeHelperProbesTest,
    ::testing::Values(
        //                                        IsOcr      IsIdrs  IsKel   IsKEL2  IsDoc
        MachineCase{"neither", nullptr, nullptr, {F("VK"), F("V"), F("K"), F("K"), F("KV")}},
        MachineCase{"second_only", nullptr, "vqocr", {T("VK"), T("V"), F("K"), F("K"), T("KVV")}},
        MachineCase{"second_only_created_with_s_false",
                    nullptr,
                    "vqocr_created_s_false",
                    {T("VK"), T("V"), F("K"), F("K"), T("KVV")}},
        MachineCase{"first_only_answering_1",
                    "kel_answer_1",
                    nullptr,
                    {T("VK"), F("V"), T("K"), F("K"), T("K")}},
        MachineCase{"both_first_answering_1",
                    "kel_answer_1",
                    "vqocr",
                    {T("VK"), T("V"), T("K"), F("K"), T("K")}},
        MachineCase{"both_created_with_s_false",
                    "kel_created_s_false",
                    "vqocr_created_s_false",
                    {T("VK"), T("V"), T("K"), F("K"), T("K")}},
        MachineCase{"both_first_answering_0",
                    "kel_answer_0",
                    "vqocr",
                    {T("VK"), T("V"), T("K"), F("K"), F("K")}},
        MachineCase{"both_first_answering_2",
                    "kel_answer_2",
                    "vqocr",
                    {T("VK"), T("V"), T("K"), F("K"), F("K")}},
        MachineCase{"both_first_answering_FF",
                    "kel_answer_ff",
                    "vqocr",
                    {T("VK"), T("V"), T("K"), F("K"), F("K")}},
        MachineCase{"both_first_failing_the_question",
                    "kel_question_fails",
                    "vqocr",
                    {T("VK"), T("V"), T("K"), F("K"), F("K")}},
        MachineCase{"first_lacking_the_interface",
                    "no_interface",
                    "vqocr",
                    {T("VK"), T("V"), F("K"), F("K"), T("KVV")}},
        MachineCase{"factories_failing",
                    "failing_factory",
                    "failing_factory",
                    {F("VK"), F("V"), F("K"), F("K"), F("KV")}}),
    probe_testing::ByName());

class NativeHelperFifoTest : public probe_testing::ProbeTest {};

// A FIFO is no library: the creations fail as for a missing file, and the
// probes answer at once instead of waiting for good in the loader's open.
TEST_F(NativeHelperFifoTest, AComponentRegisteredAtAFifoIsNotInstalled) {
  const testing_support::WaitingFifo fifo(std::filesystem::temp_directory_path() /
                                          ("probe-component-" + std::to_string(getpid()) + ".so"));
  const std::string path = fifo.Path().string();
  for (const CLSID& clsid : {CLSID_KelOCRWrapper, CLSID_VQOCR}) {
    win32::Com().RegisterInprocServer(clsid, std::u16string(path.begin(), path.end()));
  }
  NativeHelper helper;
  for (const Method& method : kMethods) {
    EXPECT_FALSE((helper.*method.call)()) << method.name;
  }
  EXPECT_EQ(CreationOrder(), "VKVKKKV");
  for (const win32::ComCallRecord& record : win32::Com().Calls()) {
    if (record.call == win32::ComCall::CoCreateInstance) {
      EXPECT_EQ(record.result, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    }
  }
  EXPECT_TRUE(fifo.Untouched()) << "the loader opened the FIFO";
}

class NativeHelperKel2Test : public probe_testing::ProbeTest {};

TEST_F(NativeHelperKel2Test, ProbeRefreshesTheDocumentAnswer) {
  probe_testing::SetDocumentAnswer(false);
  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_1");
  NativeHelper helper;
  EXPECT_FALSE(helper.IsKEL2Installed());
  EXPECT_TRUE(NativeWrapper::KelHelper::IsDocSupported());
  EXPECT_EQ(probe_components::Count("kel", ComponentEvent::DocAsked), 1u);
}

TEST_F(NativeHelperKel2Test, MethodsStillWorkAfterDispose) {
  RegisterComponent(CLSID_VQOCR, "vqocr");
  NativeHelper helper;
  helper.Dispose();
  EXPECT_TRUE(helper.IsIdrsInstalled());
}

}  // namespace
