#include "localization/DictionaryLibraryCalls.h"

#include <cstring>

// Each call here goes through a function type other than the one that the
// library declares (std::uint8_t for bool, a plain function for a member),
// which is the point; clang's -fsanitize=function would report it.
#if defined(__clang__)
#define BYTE_ANSWER_CALL __attribute__((no_sanitize("function")))
#else
#define BYTE_ANSWER_CALL
#endif

namespace NativeWrapper {
namespace {

struct DictionaryTable {
  std::uint8_t (*loadDictionary)(IStatusMessageDictionary* self, const char16_t* langfolder,
                                 const char16_t* langcode);
  std::uint8_t (*lookupString)(IStatusMessageDictionary* self, const char16_t* english,
                               char16_t* buffer, std::int32_t* size);
  void (*releaseDictionary)(IStatusMessageDictionary* self);
};

const DictionaryTable& TableOf(IStatusMessageDictionary* dictionary) {
  const DictionaryTable* table = nullptr;
  std::memcpy(&table, static_cast<const void*>(dictionary), sizeof table);
  return *table;
}

}  // namespace

BYTE_ANSWER_CALL std::uint8_t CallUpdateTRS(UpdateTRSFunction updateTrs, const char16_t* langcode) {
  return updateTrs(langcode);
}

BYTE_ANSWER_CALL std::uint8_t CallLoadDictionary(IStatusMessageDictionary* dictionary,
                                                 const char16_t* langfolder,
                                                 const char16_t* langcode) {
  return TableOf(dictionary).loadDictionary(dictionary, langfolder, langcode);
}

BYTE_ANSWER_CALL std::uint8_t CallLookupString(IStatusMessageDictionary* dictionary,
                                               const char16_t* english, char16_t* buffer,
                                               std::int32_t* size) {
  return TableOf(dictionary).lookupString(dictionary, english, buffer, size);
}

BYTE_ANSWER_CALL void CallReleaseDictionary(IStatusMessageDictionary* dictionary) {
  TableOf(dictionary).releaseDictionary(dictionary);
}

}  // namespace NativeWrapper
