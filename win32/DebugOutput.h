#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "win32/WinTypes.h"

// Hands the text to every installed debug-output sink, in the order in which
// they were installed. With no sink the text is dropped, as on Windows when
// no debugger listens. A null pointer writes nothing.
void OutputDebugStringW(LPCWSTR outputString);

namespace win32 {

using DebugOutputSink = std::function<void(std::u16string_view line)>;
using DebugOutputSinkId = std::size_t;

// A sink receives each text whole, from whichever thread wrote it, one text at
// a time. It must not write debug output itself.
DebugOutputSinkId AddDebugOutputSink(DebugOutputSink sink);
void RemoveDebugOutputSink(DebugOutputSinkId id);

// The number of OutputDebugStringW calls since the last ResetMachine.
std::size_t OutputDebugStringCallCount();
void ResetDebugOutput();

}  // namespace win32
