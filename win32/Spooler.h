#pragma once

// The print spooler's enumeration calls, over the machine that the stand-in
// holds in memory (see win32/SpoolerState.h).

#include "win32/WinTypes.h"

inline constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;

// One printer, as the level-2 enumeration describes it. The strings lie in the
// caller's buffer behind the array of records; a field without text is null.
struct PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  void* pDevMode;
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};

// One port, as the level-2 enumeration describes it.
struct PORT_INFO_2W {
  LPWSTR pPortName;
  LPWSTR pMonitorName;
  LPWSTR pDescription;
  DWORD fPortType;
  DWORD Reserved;
};

// Enumerates the local printers. Only PRINTER_ENUM_LOCAL, a null or empty
// name and level 2 are served. On return *pcbNeeded holds the bytes that the
// whole list needs and *pcReturned the records written.
// - The list fits (or is empty): TRUE; the records are written.
// - The buffer is null or too small for a non-empty list: FALSE with
//   ERROR_INSUFFICIENT_BUFFER; nothing is written, *pcReturned is 0.
// - A bad level, flag, name or count pointer: FALSE with the matching error.
// The last error is left alone on success.
BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                   LPDWORD pcbNeeded, LPDWORD pcReturned);

// Enumerates the ports of the local machine (null or empty name), level 2
// only, under the same rules as EnumPrintersW.
BOOL EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded,
                LPDWORD pcReturned);
