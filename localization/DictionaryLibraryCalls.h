#pragma once

// The localizer's calls into the dictionary library, each answer read as the
// contract's one-byte boolean, in which any byte but 0 means true.
//
// C++ bool holds only 0 and 1, and reading any other byte as bool is
// undefined; a library written in another language may well answer 2. So
// the localizer never reads a bool from the library: it calls the export
// "UpdateTRS" through a function type that answers std::uint8_t, and all
// three of the dictionary's operations through the entries of the object's
// table of virtual functions, as the platform's C++ ABI lays it out, so that
// no C++ member call is made on an object that may not be a C++ one. The
// object's first word points at that table; its first three entries are the
// contract's operations in their order, each a plain function that takes
// the object as its first argument.

#include <cstdint>

#include "localization/StatusMessageDictionary.h"

namespace NativeWrapper {

using UpdateTRSFunction = std::uint8_t (*)(const char16_t* langcode);

std::uint8_t CallUpdateTRS(UpdateTRSFunction updateTrs, const char16_t* langcode);

std::uint8_t CallLoadDictionary(IStatusMessageDictionary* dictionary, const char16_t* langfolder,
                                const char16_t* langcode);
std::uint8_t CallLookupString(IStatusMessageDictionary* dictionary, const char16_t* english,
                              char16_t* buffer, std::int32_t* size);
void CallReleaseDictionary(IStatusMessageDictionary* dictionary);

}  // namespace NativeWrapper
