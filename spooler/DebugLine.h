#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// One argument of a debug line: a wide string for %s, a 32-bit integer for %d
// and %ld.
using DebugLineArgument = std::variant<std::u16string_view, std::int32_t>;

// Formats the text printf-style into a new wide string; nothing is cut.
std::u16string FormatDebugLine(std::u16string_view format,
                               std::initializer_list<DebugLineArgument> arguments);

// Formats the line and writes it with one OutputDebugStringW call, adding nothing.
void WriteDebugLine(std::u16string_view format,
                    std::initializer_list<DebugLineArgument> arguments = {});
