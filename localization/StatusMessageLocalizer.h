#pragma once

#include <string>

#include "localization/DictionaryLibraryCalls.h"
#include "localization/StatusMessageDictionary.h"
#include "win32/Loader.h"

namespace NativeWrapper {

// The one process-wide object that translates status messages through the
// dictionary library STATUS_MESSAGE_DLL. It is made by the first Instance()
// and ended only by Destroy(); the library stays loaded in between. A library
// that could not be loaded is not tried again until after Destroy().
//
// When the library's construct export throws, Instance() gives the object's
// memory back and lets the exception through, with no localizer recorded.
// The library keeps the reference that the unfinished object took, for good:
// the exception's type information and code may be the library's, and must
// outlive it. The next Instance() loads again, which the loader answers with
// the same module and one more reference.
//
// Not guarded by a lock: callers use it from one thread at a time, and fetch
// it with Instance() for each use, since a Destroy() may have ended the
// object that an earlier call returned.
class StatusMessageLocalizer {
 public:
  static StatusMessageLocalizer* Instance();
  static void Destroy();

  // (Re)loads the dictionary of a language; true when the dictionary is ready.
  // A false result leaves the localizer uninitialised, whatever came before.
  bool Initialize(std::u16string langfolder, std::u16string langcode);
  // The translation of strEnglish into strLocalized: true when the localizer
  // is initialised and the dictionary found a text that is not empty. Once the
  // dictionary has been asked, strLocalized holds what it wrote, even on false.
  bool GetString(std::u16string strEnglish, std::u16string& strLocalized);
  // The answer of the library's UpdateTRS to the code; false without it.
  bool UpdateTRS(std::u16string langcode);

  StatusMessageLocalizer(const StatusMessageLocalizer&) = delete;
  StatusMessageLocalizer& operator=(const StatusMessageLocalizer&) = delete;

 private:
  StatusMessageLocalizer();
  ~StatusMessageLocalizer();

  HMODULE m_hDll;
  IStatusMessageDictionary* m_pDictionary;
  UpdateTRSFunction m_pfnUpdateTRS;
  bool m_bInitialized;

  static StatusMessageLocalizer* m_pinstance;
};

}  // namespace NativeWrapper
