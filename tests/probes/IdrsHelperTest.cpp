#include <gtest/gtest.h>

#include "probes/IdrsHelper.h"
#include "probes/OcrComponents.h"
#include "tests/probes/ProbeFixture.h"
#include "win32/ComState.h"
#include "win32/Machine.h"

namespace {

using NativeWrapper::IdrsHelper;
using probe_components::ComponentEvent;
using probe_testing::RegisterComponent;

class IdrsHelperTest : public probe_testing::ProbeTest {};

TEST_F(IdrsHelperTest, CreatableMeansInstalled) {
  RegisterComponent(CLSID_VQOCR, "vqocr");
  EXPECT_TRUE(IdrsHelper::IsInstalled());
  const auto creations = win32::Com().Creations(CLSID_VQOCR);
  ASSERT_EQ(creations.size(), 1u);
  EXPECT_EQ(creations[0].context, 21u);
  EXPECT_EQ(creations[0].iid, IID_IVQOCR);
  EXPECT_EQ(probe_testing::CreationOrder(), "V");
  EXPECT_EQ(probe_components::Count("vqocr", ComponentEvent::ObjectCreated), 1u);
  EXPECT_EQ(probe_components::Count("vqocr", ComponentEvent::ObjectReleased), 1u);
  EXPECT_EQ(probe_components::Records().back().comOpenings, 1u);  // released before COM closed
}

TEST_F(IdrsHelperTest, NotCreatableMeansNotInstalled) {
  const char* const registrations[] = {nullptr, "no_interface", "failing_factory",
                                       "no_such_component", "kel_answer_1"};
  for (const char* registered : registrations) {
    SCOPED_TRACE(registered == nullptr ? "nothing" : registered);
    win32::ResetMachine();
    probe_components::ClearRecords();
    if (registered != nullptr) {
      RegisterComponent(CLSID_VQOCR, registered);
    }
    EXPECT_FALSE(IdrsHelper::IsInstalled());
    EXPECT_EQ(win32::Com().CallCount(win32::ComCall::CoCreateInstance), 1u);
    EXPECT_EQ(win32::Com().CallCount(win32::ComCall::CoUninitialize), 1u);
    EXPECT_EQ(probe_components::Count("no_interface", ComponentEvent::ObjectCreated),
              probe_components::Count("no_interface", ComponentEvent::ObjectReleased));
  }
}

TEST_F(IdrsHelperTest, DocumentQuestionIsAFreshCreation) {
  RegisterComponent(CLSID_VQOCR, "vqocr");
  EXPECT_TRUE(IdrsHelper::IsDocSupported());
  EXPECT_TRUE(IdrsHelper::IsDocSupported());
  EXPECT_EQ(probe_testing::CreationAttempts(CLSID_VQOCR), 2u);
  EXPECT_EQ(probe_components::Count("vqocr", ComponentEvent::ObjectReleased), 2u);

  win32::Registry().Reset();  // the component is removed while the application runs
  EXPECT_FALSE(IdrsHelper::IsDocSupported());
  EXPECT_EQ(probe_testing::CreationAttempts(CLSID_VQOCR), 3u);
}

}  // namespace
