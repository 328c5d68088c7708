#include "host/MachineFile.h"

namespace host {

// A small office: printers on TCP/IP ports by address and by host name, one
// port without a configured host name, two printers sharing a port, and the
// printers that the listing leaves out (WSD, USB, a file, LPT and COM ports,
// a network PC fax driver).
std::string_view SampleMachine() {
  return R"json({
  "printers": [
    { "name": "Front desk", "port": "IP_10.0.0.5", "driver": "HP Universal Printing PCL 6" },
    { "name": "Accounts", "port": "accounts-laser", "driver": "Generic PCL" },
    { "name": "Warehouse", "port": "10.0.0.9", "driver": "Zebra ZPL" },
    { "name": "Meeting room", "port": "IP_10.0.0.20", "driver": "Generic PCL" },
    { "name": "Meeting room (colour)", "port": "IP_10.0.0.20", "driver": "Generic PostScript" },
    { "name": "Studio", "port": "WSD-6a1f0c2e-3b4d-4e8a-9c3f-2d5e6f7a8b9c", "driver": "Canon WSD" },
    { "name": "Reception desk", "port": "USB001", "driver": "Brother HL-L2350DW" },
    { "name": "Print to file", "port": "FILE:", "driver": "Generic / Text Only" },
    { "name": "Dot matrix", "port": "LPT1:", "driver": "Epson LQ" },
    { "name": "Label printer", "port": "COM3:", "driver": "Dymo LabelWriter" },
    { "name": "Fax", "port": "IP_10.0.0.30", "driver": "Brother network pc fax v2" }
  ],
  "ports": [
    { "name": "IP_10.0.0.5", "monitor": "TCPMON.DLL" },
    { "name": "accounts-laser", "monitor": "TCPMON.DLL" },
    { "name": "10.0.0.9", "monitor": "TCPMON.DLL" },
    { "name": "IP_10.0.0.20", "monitor": "TCPMON.DLL" },
    { "name": "IP_10.0.0.30", "monitor": "TCPMON.DLL" },
    { "name": "WSD-6a1f0c2e-3b4d-4e8a-9c3f-2d5e6f7a8b9c", "monitor": "WSD Port Monitor" },
    { "name": "USB001", "monitor": "USB Print Monitor" },
    { "name": "FILE:", "monitor": "Local Port" },
    { "name": "LPT1:", "monitor": "Local Port" },
    { "name": "COM3:", "monitor": "Local Port" }
  ],
  "registry": {
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\IP_10.0.0.5": { "HostName": "10.0.0.5" },
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\accounts-laser": { "HostName": "laser-accounts.office.example" },
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\10.0.0.9": { },
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\IP_10.0.0.20": { "HostName": "10.0.0.20" },
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\IP_10.0.0.30": { "HostName": "10.0.0.30" }
  }
}
)json";
}

}  // namespace host
