#include <gtest/gtest.h>

#include <vector>

#include "probes/KelHelper.h"
#include "probes/OcrComponents.h"
#include "tests/probes/ProbeFixture.h"
#include "win32/ComState.h"

namespace {

using NativeWrapper::KelHelper;
using probe_components::ComponentEvent;
using probe_testing::RegisterComponent;
using probe_testing::SetDocumentAnswer;

struct AnswerCase {
  const char* component;
  bool docSupported;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.component;
}

class KelAnswerTest : public probe_testing::ProbeTest,
                      public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(KelAnswerTest, EverySuccessfulCreationRewritesTheAnswer) {
  const AnswerCase& c = GetParam();
  for (const bool before : {false, true}) {
    SCOPED_TRACE(before ? "answer was true" : "answer was false");
    SetDocumentAnswer(before);
    RegisterComponent(CLSID_KelOCRWrapper, c.component);

    bool bDocSupported = !c.docSupported;
    EXPECT_TRUE(KelHelper::IsInstalled(bDocSupported));
    EXPECT_EQ(bDocSupported, c.docSupported);
    EXPECT_EQ(KelHelper::IsDocSupported(), c.docSupported);

    const auto creations = win32::Com().Creations(CLSID_KelOCRWrapper);
    ASSERT_EQ(creations.size(), 1u);
    EXPECT_EQ(creations[0].context, 21u);
    EXPECT_EQ(creations[0].iid, IID_IKelOCRWrapper);
    // Asked once, released once, and only then was COM closed.
    EXPECT_EQ(
        probe_components::Events("kel"),
        (std::vector<ComponentEvent>{ComponentEvent::FactoryCreated, ComponentEvent::ObjectCreated,
                                     ComponentEvent::FactoryReleased, ComponentEvent::DocAsked,
                                     ComponentEvent::ObjectReleased}));
    EXPECT_EQ(probe_components::Records().back().comOpenings, 1u);
    EXPECT_EQ(win32::Com().CallingThread().apartment, win32::ComApartment::None);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, KelAnswerTest,
    ::testing::Values(AnswerCase{"kel_answer_1", true}, AnswerCase{"kel_answer_1_s_false", true},
                      AnswerCase{"kel_answer_0", false}, AnswerCase{"kel_answer_2", false},
                      AnswerCase{"kel_answer_ff", false}, AnswerCase{"kel_question_fails", false},
                      AnswerCase{"kel_silent", false}, AnswerCase{"kel_created_s_false", true}),
    probe_testing::ByName());

class KelHelperTest : public probe_testing::ProbeTest {};

TEST_F(KelHelperTest, CreationWithoutAnObjectCountsAsInstalledWithoutDocuments) {
  SetDocumentAnswer(true);
  RegisterComponent(CLSID_KelOCRWrapper, "null_object");
  bool bDocSupported = true;
  EXPECT_TRUE(KelHelper::IsInstalled(bDocSupported));
  EXPECT_FALSE(bDocSupported);
  EXPECT_FALSE(KelHelper::IsDocSupported());
  EXPECT_EQ(win32::Com().CallingThread().apartment, win32::ComApartment::None);
}

TEST_F(KelHelperTest, FailedCreationLeavesTheAnswer) {
  const char* const registrations[] = {nullptr, "no_interface", "failing_factory",
                                       "no_such_component", "vqocr"};
  for (const char* registered : registrations) {
    for (const bool before : {false, true}) {
      SCOPED_TRACE(std::string(registered == nullptr ? "nothing" : registered) +
                   (before ? ", answer was true" : ", answer was false"));
      SetDocumentAnswer(before);
      if (registered != nullptr) {
        RegisterComponent(CLSID_KelOCRWrapper, registered);
      }
      bool bDocSupported = true;
      EXPECT_FALSE(KelHelper::IsInstalled(bDocSupported));
      EXPECT_FALSE(bDocSupported);
      EXPECT_EQ(KelHelper::IsDocSupported(), before);
      EXPECT_EQ(probe_components::Count("kel", ComponentEvent::DocAsked), 0u);
      EXPECT_EQ(probe_components::Count("no_interface", ComponentEvent::ObjectCreated),
                probe_components::Count("no_interface", ComponentEvent::ObjectReleased));
      EXPECT_EQ(win32::Com().CallCount(win32::ComCall::CoCreateInstance), 1u);
      EXPECT_EQ(win32::Com().CallCount(win32::ComCall::CoUninitialize), 1u);
    }
  }
}

TEST_F(KelHelperTest, ReadersMakeNoComCall) {
  SetDocumentAnswer(true);
  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_0");
  EXPECT_TRUE(KelHelper::IsDocSupported());
  EXPECT_FALSE(KelHelper::IsKel2Installed());
  EXPECT_TRUE(win32::Com().Calls().empty());
  EXPECT_TRUE(probe_components::Records().empty());
}

TEST_F(KelHelperTest, SecondGenerationIsNeverAsked) {
  RegisterComponent(CLSID_KelOCRWrapper2, "kel_answer_1");
  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_1");
  EXPECT_TRUE(KelHelper::IsInstalled());
  EXPECT_FALSE(KelHelper::IsKel2Installed());
  EXPECT_EQ(probe_testing::CreationOrder(), "K");
}

}  // namespace
