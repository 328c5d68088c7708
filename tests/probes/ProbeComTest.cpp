#include <gtest/gtest.h>

#include <thread>

#include "probes/IdrsHelper.h"
#include "probes/KelHelper.h"
#include "probes/OcrComponents.h"
#include "tests/probes/ProbeFixture.h"
#include "win32/ComState.h"
#include "win32/RegistryState.h"

namespace {

using probe_components::ComponentEvent;
using probe_testing::RegisterComponent;
using win32::ComApartment;
using win32::ComCall;

// Both probes open and close COM alike.
struct Probe {
  const char* name;
  bool (*isInstalled)();
  CLSID clsid;
  const char* component;  // the build that makes the probe succeed
  const char* log;        // its name in the component log
};

void PrintTo(const Probe& probe, std::ostream* out) {
  *out << probe.name;
}

class ProbeComTest : public probe_testing::ProbeTest, public ::testing::WithParamInterface<Probe> {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    RegisterComponent(GetParam().clsid, GetParam().component);
  }

  // The results of the probe's calls of one kind, in order.
  static std::vector<HRESULT> Results(ComCall call) {
    std::vector<HRESULT> results;
    for (const auto& record : win32::Com().Calls()) {
      if (record.call == call) {
        results.push_back(record.result);
      }
    }
    return results;
  }

  // The object was released once, while the thread had the given openings.
  void ExpectReleasedOnceWith(std::size_t openings) {
    std::size_t releases = 0;
    for (const auto& record : probe_components::Records()) {
      if (record.event == ComponentEvent::ObjectReleased) {
        ++releases;
        EXPECT_EQ(record.comOpenings, openings);
      }
    }
    EXPECT_EQ(releases, 1u);
  }
};

TEST_P(ProbeComTest, OnAThreadWithoutComOpensAndClosesIt) {
  bool installed = false;
  win32::ThreadCom after{};
  std::thread caller([&] {
    installed = GetParam().isInstalled();
    after = win32::Com().CallingThread();
  });
  caller.join();
  EXPECT_TRUE(installed);
  EXPECT_EQ(Results(ComCall::CoInitialize), std::vector<HRESULT>{S_OK});
  EXPECT_EQ(win32::Com().CallCount(ComCall::CoUninitialize), 1u);
  EXPECT_EQ(after.apartment, ComApartment::None);
  EXPECT_EQ(after.loadedLibraries, 0u);
  ExpectReleasedOnceWith(1);
}

TEST_P(ProbeComTest, InAnOpenSingleThreadedApartmentClosesOnlyItsOwnOpening) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_TRUE(GetParam().isInstalled());
  EXPECT_EQ(Results(ComCall::CoInitialize), (std::vector<HRESULT>{S_OK, S_FALSE}));
  EXPECT_EQ(win32::Com().CallCount(ComCall::CoUninitialize), 1u);
  EXPECT_EQ(win32::Com().CallingThread().apartment, ComApartment::SingleThreaded);
  EXPECT_EQ(win32::Com().CallingThread().openings, 1u);
  ExpectReleasedOnceWith(2);
  CoUninitialize();
}

TEST_P(ProbeComTest, InTheMultithreadedApartmentCreatesThereAndClosesNothing) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  EXPECT_TRUE(GetParam().isInstalled());
  EXPECT_EQ(Results(ComCall::CoInitialize), std::vector<HRESULT>{RPC_E_CHANGED_MODE});
  EXPECT_EQ(Results(ComCall::CoCreateInstance), std::vector<HRESULT>{S_OK});
  EXPECT_EQ(win32::Com().CallCount(ComCall::CoUninitialize), 0u);
  EXPECT_EQ(win32::Com().CallingThread().apartment, ComApartment::Multithreaded);
  EXPECT_EQ(win32::Com().CallingThread().openings, 1u);
  ExpectReleasedOnceWith(1);
  CoUninitialize();
}

TEST_P(ProbeComTest, WhereComCannotOpenTheCreationStillTriesAndFails) {
  win32::Com().FailNextCall(ComCall::CoInitialize, E_OUTOFMEMORY);
  EXPECT_FALSE(GetParam().isInstalled());
  EXPECT_EQ(Results(ComCall::CoCreateInstance), std::vector<HRESULT>{CO_E_NOTINITIALIZED});
  EXPECT_EQ(win32::Com().CallCount(ComCall::CoUninitialize), 0u);
  EXPECT_TRUE(probe_components::Records().empty());
}

TEST_P(ProbeComTest, EachCallCreatesAnew) {
  EXPECT_TRUE(GetParam().isInstalled());
  win32::Registry().Reset();
  EXPECT_FALSE(GetParam().isInstalled());
  RegisterComponent(GetParam().clsid, GetParam().component);
  EXPECT_TRUE(GetParam().isInstalled());
  EXPECT_EQ(probe_testing::CreationAttempts(GetParam().clsid), 3u);
  EXPECT_EQ(probe_components::Count(GetParam().log, ComponentEvent::ObjectReleased), 2u);
}

INSTANTIATE_TEST_SUITE_P(Probes, ProbeComTest,
                         ::testing::Values(Probe{"KelHelper", NativeWrapper::KelHelper::IsInstalled,
                                                 CLSID_KelOCRWrapper, "kel_answer_1", "kel"},
                                           Probe{"IdrsHelper",
                                                 NativeWrapper::IdrsHelper::IsInstalled,
                                                 CLSID_VQOCR, "vqocr", "vqocr"}),
                         probe_testing::ByName());

}  // namespace
