#pragma once

// The contract between NativeWrapper and the dictionary library that
// translates Velloway's status messages. The dictionary library is built
// elsewhere, from this header alone; NativeWrapper loads it at run time.
//
// The library
// - is an ordinary shared object of the platform, under the file name
//   STATUS_MESSAGE_DLL ("StatusMessage.dll"), shipped in the application's
//   folder. It is searched for in these folders, in this order: the running
//   executable's folder; then the absolute folders of LD_LIBRARY_PATH
//   (ignored for a program with raised privileges; empty and relative
//   entries are passed over); then the system's library folders (those of
//   /etc/ld.so.conf and the dynamic linker's built-in ones). The current
//   directory is never searched.
// - exports the two functions below under their plain C names;
// - makes dictionary objects of a class derived from IStatusMessageDictionary.
//
// Every text NativeWrapper hands over is NUL-terminated UTF-16, belongs to
// NativeWrapper and is valid only during the call: copy what you keep. Each
// bool that the library answers is taken as a one-byte boolean: any byte but
// 0 means true.
//
// Calls are never made from two threads at once, and never after the object
// is released or the library unloaded: NativeWrapper calls ReleaseDictionary,
// then unloads the library. An exception thrown by
// StatusMessageDictionaryConstruct reaches the application, and the library
// is then never unloaded, so that the exception's type and code stay valid.

#include <cstdint>

// The file name under which NativeWrapper loads the library.
constexpr char16_t STATUS_MESSAGE_DLL[] = u"StatusMessage.dll";

// The dictionary object. Its three operations are the first three slots of
// its table of virtual functions, in this order. There is deliberately no
// virtual destructor: the object ends itself in ReleaseDictionary, and the
// table holds nothing else. (Your derived class will draw -Wnon-virtual-dtor;
// that is expected.)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
class IStatusMessageDictionary {
 public:
  // Makes the translations of the language langcode, found in the language
  // folder langfolder, ready for look-ups; true when they are. It may be
  // called again on the same object to switch the language.
  virtual bool LoadDictionary(const char16_t* langfolder, const char16_t* langcode) = 0;
  // Writes the translation of english into buffer, NUL-terminated: *size is
  // the buffer's capacity in characters (not bytes) and may be overwritten.
  // True when buffer holds the translation; an empty text counts as none.
  virtual bool LookupString(const char16_t* english, char16_t* buffer, int32_t* size) = 0;
  // Ends the object; it is not used afterwards.
  virtual void ReleaseDictionary() = 0;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// Hands the application's current language code to the library.
extern "C" bool UpdateTRS(const char16_t* langcode);

// A new dictionary object, owned by the caller until it calls
// ReleaseDictionary; null on failure.
extern "C" IStatusMessageDictionary* StatusMessageDictionaryConstruct();
