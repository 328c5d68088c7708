#include "localization/StatusMessageLocalizer.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace NativeWrapper {
namespace {

// The capacity of the look-up buffer, in characters.
constexpr std::int32_t kLookupCapacity = 4096;

using ConstructFunction = IStatusMessageDictionary* (*)();

// An export as the function type it has. The detour through void (*)() is the
// conversion between function types that compilers accept without a warning.
template <class Function>
Function ExportOf(HMODULE module, LPCSTR name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

StatusMessageLocalizer* StatusMessageLocalizer::m_pinstance = nullptr;

StatusMessageLocalizer* StatusMessageLocalizer::Instance() {
  if (m_pinstance == nullptr) {
    m_pinstance = new StatusMessageLocalizer();
  }
  return m_pinstance;
}

void StatusMessageLocalizer::Destroy() {
  delete m_pinstance;
  m_pinstance = nullptr;
}

StatusMessageLocalizer::StatusMessageLocalizer()
    : m_hDll(nullptr), m_pDictionary(nullptr), m_pfnUpdateTRS(nullptr), m_bInitialized(false) {
  m_hDll = LoadLibraryW(STATUS_MESSAGE_DLL);
  if (m_hDll == nullptr) {
    return;
  }
  // An object that throws here is never destroyed: give the library back first.
  try {
    m_pfnUpdateTRS = ExportOf<UpdateTRSFunction>(m_hDll, "UpdateTRS");
    if (const auto construct =
            ExportOf<ConstructFunction>(m_hDll, "StatusMessageDictionaryConstruct")) {
      m_pDictionary = construct();
    }
  } catch (...) {
    FreeLibrary(m_hDll);
    throw;
  }
}

StatusMessageLocalizer::~StatusMessageLocalizer() {
  // The object's code lives in the library: release it before unloading.
  if (m_pDictionary != nullptr) {
    m_pDictionary->ReleaseDictionary();
    m_pDictionary = nullptr;
  }
  if (m_hDll != nullptr) {
    FreeLibrary(m_hDll);
    m_hDll = nullptr;
  }
}

bool StatusMessageLocalizer::Initialize(std::u16string langfolder, std::u16string langcode) {
  m_bInitialized = false;
  if (m_pDictionary != nullptr) {
    m_bInitialized = m_pDictionary->LoadDictionary(langfolder.c_str(), langcode.c_str());
  }
  return m_bInitialized;
}

bool StatusMessageLocalizer::GetString(std::u16string strEnglish, std::u16string& strLocalized) {
  if (!m_bInitialized || m_pDictionary == nullptr) {
    return false;
  }
  std::array<char16_t, kLookupCapacity> buffer{};
  std::int32_t size = kLookupCapacity;
  const bool found = m_pDictionary->LookupString(strEnglish.c_str(), buffer.data(), &size);
  // Up to the first NUL; a dictionary that filled the buffer without one gets
  // the whole buffer and nothing beyond it.
  strLocalized.assign(buffer.begin(), std::find(buffer.begin(), buffer.end(), u'\0'));
  return found && !strLocalized.empty();
}

#if defined(__clang__)
// The export is declared to answer bool and is called, on purpose, as
// answering the byte that a bool is; clang's function-type check
// (-fsanitize=function) would report that as a mismatch.
__attribute__((no_sanitize("function")))
#endif
bool StatusMessageLocalizer::UpdateTRS(std::u16string langcode) {
  if (m_pfnUpdateTRS == nullptr) {
    return false;
  }
  return m_pfnUpdateTRS(langcode.c_str()) != 0;
}

}  // namespace NativeWrapper
