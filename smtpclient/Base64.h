#pragma once

#include <string>
#include <string_view>

namespace smtpclient {

// Base64 of RFC 2045, on one line, with padding.
std::string Base64(std::string_view bytes);

}  // namespace smtpclient
