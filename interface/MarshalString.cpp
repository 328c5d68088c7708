#include "interface/MarshalString.h"

#include <vector>

#include "System/Text/Encoding.h"

namespace NativeWrapper {

std::u16string marshalString(const System::String& managed) {
  return std::u16string(managed.View());
}

System::String marshalString(const std::u16string& wide) {
  if (wide.empty()) {
    return System::String::Empty;
  }
  std::vector<System::Byte> bytes;
  bytes.reserve(wide.size() * 2);
  for (const char16_t unit : wide) {
    bytes.push_back(static_cast<System::Byte>(unit & 0xFF));
    bytes.push_back(static_cast<System::Byte>(unit >> 8));
  }
  return System::Text::Encoding::Unicode->GetString(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace NativeWrapper
