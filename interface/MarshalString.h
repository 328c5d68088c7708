#pragma once

#include <string>

#include "System/String.h"

namespace NativeWrapper {

// Managed to wide: every UTF-16 code unit of the string, embedded NULs
// included. A null string throws System::NullReferenceException.
std::u16string marshalString(const System::String& managed);

// Wide to managed, by length: the empty string gives String::Empty, any other
// is decoded as UTF-16LE bytes by Encoding::Unicode. Never null.
System::String marshalString(const std::u16string& wide);

}  // namespace NativeWrapper
