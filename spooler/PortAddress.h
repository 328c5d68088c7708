#pragma once

#include <string>

// Reads the port's "HostName" from the standard TCP/IP port monitor's key
// into IpAddress; when IpAddress is still empty afterwards, it becomes the
// port name. Returns a copy of IpAddress.
std::u16string GetIpAddressFromPortName(const std::u16string& portname, std::u16string& IpAddress);
