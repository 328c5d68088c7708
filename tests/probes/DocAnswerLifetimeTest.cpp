#include <gtest/gtest.h>

#include "interface/NativeHelper.h"
#include "probes/KelHelper.h"
#include "probes/OcrComponents.h"
#include "tests/probes/ProbeFixture.h"
#include "win32/ComState.h"
#include "win32/RegistryState.h"

namespace {

using NativeWrapper::KelHelper;
using probe_testing::RegisterComponent;

class DocAnswerLifetimeTest : public probe_testing::ProbeTest {};

// The only test of this program: the answer as the module was loaded.
TEST_F(DocAnswerLifetimeTest, FalseUntilASuccessfulCreationThenItsLatestAnswer) {
  EXPECT_FALSE(KelHelper::IsDocSupported());

  RegisterComponent(CLSID_KelOCRWrapper, "no_interface");
  EXPECT_FALSE(KelHelper::IsInstalled());
  EXPECT_FALSE(KelHelper::IsDocSupported());

  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_1");
  EXPECT_TRUE(KelHelper::IsInstalled());
  EXPECT_TRUE(KelHelper::IsDocSupported());

  win32::Registry().Reset();
  EXPECT_FALSE(KelHelper::IsInstalled());
  EXPECT_TRUE(KelHelper::IsDocSupported());  // a failed creation changes nothing

  RegisterComponent(CLSID_KelOCRWrapper, "kel_answer_2");
  NativeWrapper::NativeHelper helper;
  EXPECT_TRUE(helper.IsKelInstalled());
  EXPECT_FALSE(KelHelper::IsDocSupported());
  EXPECT_FALSE(KelHelper::IsKel2Installed());
}

}  // namespace
