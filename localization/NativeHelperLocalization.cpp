#include "interface/MarshalString.h"
#include "interface/NativeHelper.h"
#include "localization/StatusMessageLocalizer.h"

namespace NativeWrapper {

bool NativeHelper::InitStatusMessageLocalizer(System::String strlocfolder,
                                              System::String langcode) {
  const std::u16string langfolder = marshalString(strlocfolder);
  const std::u16string code = marshalString(langcode);
  return StatusMessageLocalizer::Instance()->Initialize(langfolder, code);
}

bool NativeHelper::GetString(System::String engstring, System::String& locstring) {
  const std::u16string strEnglish = marshalString(engstring);
  std::u16string strLocalized;
  if (!StatusMessageLocalizer::Instance()->GetString(strEnglish, strLocalized)) {
    return false;  // the caller's variable keeps what it held
  }
  locstring = marshalString(strLocalized);
  return true;
}

bool NativeHelper::UpdateTRS(System::String langcode) {
  const std::u16string code = marshalString(langcode);
  return StatusMessageLocalizer::Instance()->UpdateTRS(code);
}

}  // namespace NativeWrapper
