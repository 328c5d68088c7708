#pragma once

// The public contract of the two OCR components, for those who build them:
// their class and interface ids, the interfaces that this library calls, and
// the export that an in-process server provides. Everything else about the
// components is their own.

#include <cstdint>

#include "win32/ComBase.h"

// The first OCR component.
constexpr CLSID CLSID_KelOCRWrapper = {
    0x022606B2, 0xF8F4, 0x4E30, {0xAE, 0x01, 0x10, 0x8A, 0x31, 0x96, 0x5F, 0xA3}};
constexpr IID IID_IKelOCRWrapper = {
    0x0C3A4B19, 0xF169, 0x445D, {0x85, 0x66, 0x58, 0x23, 0x70, 0xEE, 0x23, 0x8B}};

// Its second generation; nothing here detects it yet.
constexpr CLSID CLSID_KelOCRWrapper2 = {
    0x799C2691, 0x0E18, 0x4816, {0x9C, 0x31, 0x2C, 0x5D, 0x4F, 0x37, 0xFC, 0x74}};
constexpr IID IID_IKelOCRWrapper2 = {
    0x866F8A61, 0x12B9, 0x416E, {0xB3, 0x1B, 0xE6, 0xD4, 0x7D, 0xA6, 0xC9, 0x7E}};

// The second OCR component.
constexpr CLSID CLSID_VQOCR = {
    0x612FDF97, 0x02DB, 0x4A85, {0xB8, 0xB8, 0x2E, 0xDC, 0x65, 0xE4, 0x20, 0x84}};
constexpr IID IID_IVQOCR = {
    0x5A79579F, 0x82B3, 0x4CB7, {0x9E, 0x43, 0x4A, 0x38, 0x29, 0x67, 0xE2, 0xB0}};

// The first component's interface. Slots 4 to 12 hold the component's own
// operations, which this library never calls: only their number matters
// here, so they carry placeholder names and no arguments.
struct IKelOCRWrapper : IUnknown {
  virtual HRESULT ComponentOperation4() = 0;
  virtual HRESULT ComponentOperation5() = 0;
  virtual HRESULT ComponentOperation6() = 0;
  virtual HRESULT ComponentOperation7() = 0;
  virtual HRESULT ComponentOperation8() = 0;
  virtual HRESULT ComponentOperation9() = 0;
  virtual HRESULT ComponentOperation10() = 0;
  virtual HRESULT ComponentOperation11() = 0;
  virtual HRESULT ComponentOperation12() = 0;
  // Slot 13. Writes 1 into *answer when documents are supported.
  virtual HRESULT GetDocSupported(std::uint8_t* answer) = 0;

 protected:
  ~IKelOCRWrapper() = default;
};

// The second component's interface: only its IUnknown part is called here.
struct IVQOCR : IUnknown {
 protected:
  ~IVQOCR() = default;
};

// What each component's shared object exports (see LPFNGETCLASSOBJECT).
extern "C" HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** object);
