#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "probes/OcrComponents.h"
#include "tests/probes/ProbeFixture.h"
#include "win32/Com.h"
#include "win32/ComState.h"

namespace {

// Components are built elsewhere against this contract: its layouts are fixed.
static_assert(std::is_same_v<HRESULT, std::int32_t>);
static_assert(sizeof(GUID) == 16 && offsetof(GUID, Data2) == 4 && offsetof(GUID, Data3) == 6 &&
              offsetof(GUID, Data4) == 8);
static_assert(CLSCTX_SERVER == 21);

TEST(OcrComponentsTest, IdsInRegistryForm) {
  const struct {
    GUID id;
    std::u16string_view text;
  } ids[] = {
      {CLSID_KelOCRWrapper, u"{022606B2-F8F4-4E30-AE01-108A31965FA3}"},
      {IID_IKelOCRWrapper, u"{0C3A4B19-F169-445D-8566-582370EE238B}"},
      {CLSID_KelOCRWrapper2, u"{799C2691-0E18-4816-9C31-2C5D4F37FC74}"},
      {IID_IKelOCRWrapper2, u"{866F8A61-12B9-416E-B31B-E6D47DA6C97E}"},
      {CLSID_VQOCR, u"{612FDF97-02DB-4A85-B8B8-2EDC65E42084}"},
      {IID_IVQOCR, u"{5A79579F-82B3-4CB7-9E43-4A382967E2B0}"},
      {IID_IUnknown, u"{00000000-0000-0000-C000-000000000046}"},
      {IID_IClassFactory, u"{00000001-0000-0000-C000-000000000046}"},
  };
  for (const auto& [id, text] : ids) {
    EXPECT_EQ(win32::GuidText(id), text);
  }
}

// The place of a virtual function in its class's table, from 0, as the
// Itanium C++ ABI encodes it in a pointer to member: one more than the
// slot's byte offset.
template <class Member>
std::size_t Slot(Member member) {
  static_assert(sizeof(member) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t parts[2];
  std::memcpy(parts, &member, sizeof(parts));
  return static_cast<std::size_t>(parts[0] - 1) / sizeof(void*);
}

TEST(OcrComponentsTest, InterfaceSlotsAreFixed) {
  EXPECT_EQ(Slot(&IUnknown::QueryInterface), 0u);
  EXPECT_EQ(Slot(&IUnknown::AddRef), 1u);
  EXPECT_EQ(Slot(&IUnknown::Release), 2u);
  EXPECT_EQ(Slot(&IClassFactory::CreateInstance), 3u);
  EXPECT_EQ(Slot(&IClassFactory::LockServer), 4u);
  EXPECT_EQ(Slot(&IKelOCRWrapper::ComponentOperation4), 3u);
  EXPECT_EQ(Slot(&IKelOCRWrapper::ComponentOperation12), 11u);
  EXPECT_EQ(Slot(&IKelOCRWrapper::GetDocSupported), 12u);  // the thirteenth
}

TEST(OcrComponentsTest, InterfacesHaveNoDataOfTheirOwn) {
  EXPECT_EQ(sizeof(IUnknown), sizeof(void*));
  EXPECT_EQ(sizeof(IKelOCRWrapper), sizeof(void*));
  EXPECT_EQ(sizeof(IVQOCR), sizeof(void*));
}

}  // namespace
