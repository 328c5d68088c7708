#include "host/Text.h"

#include <vector>

#include "System/Text/Encoding.h"

namespace host {

std::string ToUtf8(std::u16string_view text) {
  return ToUtf8(System::String(std::u16string(text)));
}

std::string ToUtf8(const System::String& text) {
  const std::vector<System::Byte> bytes = System::Text::Encoding::UTF8->GetBytes(text);
  return std::string(bytes.begin(), bytes.end());
}

std::u16string FromUtf8(std::string_view text) {
  const System::String decoded = System::Text::Encoding::UTF8->GetString(
      reinterpret_cast<const System::Byte*>(text.data()), static_cast<int>(text.size()));
  return std::u16string(decoded.View());
}

}  // namespace host
