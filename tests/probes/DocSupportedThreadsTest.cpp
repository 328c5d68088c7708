#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "interface/NativeHelper.h"
#include "probes/KelHelper.h"
#include "probes/OcrComponents.h"
#include "tests/probes/ProbeFixture.h"
#include "win32/ComState.h"

namespace {

using NativeWrapper::KelHelper;
using NativeWrapper::NativeHelper;
using probe_components::ComponentEvent;
using probe_testing::RegisterComponent;

struct Interleaving {
  const char* name;
  const char* own;    // the build that this call's probe creates
  const char* other;  // the build that another thread's probe creates meanwhile
  bool ownAnswer;
};

void PrintTo(const Interleaving& c, std::ostream* out) {
  *out << c.name;
}

class DocSupportedThreadsTest : public probe_testing::ProbeTest,
                                public ::testing::WithParamInterface<Interleaving> {};

// Another thread's probe runs between this call's write of the shared answer
// and the end of its probe: the call still answers with its own probe's.
TEST_P(DocSupportedThreadsTest, AnswerStaysPairedWithItsOwnProbe) {
  const Interleaving& c = GetParam();
  RegisterComponent(CLSID_KelOCRWrapper, c.own);
  bool otherInstalled = false;
  probe_components::OnNextObjectRelease([&] {
    RegisterComponent(CLSID_KelOCRWrapper, c.other);
    std::thread other([&] { otherInstalled = KelHelper::IsInstalled(); });
    other.join();
  });

  NativeHelper helper;
  EXPECT_EQ(helper.IsDocSupported(), c.ownAnswer);
  EXPECT_TRUE(otherInstalled);
  // The shared answer is the latest write, the other thread's.
  EXPECT_EQ(KelHelper::IsDocSupported(), !c.ownAnswer);
  EXPECT_EQ(probe_components::Count("kel", ComponentEvent::DocAsked), 2u);
  EXPECT_EQ(probe_testing::CreationAttempts(CLSID_VQOCR), 0u);
}

INSTANTIATE_TEST_SUITE_P(Interleavings, DocSupportedThreadsTest,
                         ::testing::Values(Interleaving{"own_supports_other_does_not",
                                                        "kel_answer_1", "kel_answer_0", true},
                                           Interleaving{"own_does_not_other_supports",
                                                        "kel_answer_0", "kel_answer_1", false}),
                         probe_testing::ByName());

class ConcurrentProbesTest : public probe_testing::ProbeTest {};

TEST_F(ConcurrentProbesTest, ThreadsProbeSideBySide) {
  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_1");
  RegisterComponent(CLSID_VQOCR, "vqocr");
  constexpr int kThreads = 8;
  constexpr int kRounds = 40;
  std::atomic<int> wrong{0};
  std::atomic<int> leftOpen{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      NativeHelper helper;
      for (int round = 0; round < kRounds; ++round) {
        const bool answers[] = {helper.IsOcrInstalled(), helper.IsDocSupported(),
                                helper.IsIdrsInstalled(), !helper.IsKEL2Installed()};
        for (const bool answer : answers) {
          wrong += answer ? 0 : 1;
        }
      }
      leftOpen += win32::Com().CallingThread().apartment == win32::ComApartment::None ? 0 : 1;
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(leftOpen.load(), 0);
  constexpr std::size_t kPerThread = 2 + 1 + 1 + 1;  // objects created by one round
  const std::size_t created = probe_components::Count("kel", ComponentEvent::ObjectCreated) +
                              probe_components::Count("vqocr", ComponentEvent::ObjectCreated);
  EXPECT_EQ(created, kPerThread * kThreads * kRounds);
  EXPECT_EQ(probe_components::Count("kel", ComponentEvent::ObjectReleased) +
                probe_components::Count("vqocr", ComponentEvent::ObjectReleased),
            created);
  EXPECT_TRUE(KelHelper::IsDocSupported());
}

}  // namespace
