#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace host {

// The whole content of a file that the user named; throws UsageError
// ("PATH: cannot open the WHAT", "PATH: cannot read the WHAT") when it cannot
// be read.
std::string ReadWholeFile(const std::string& path, std::string_view what);

// Parses JSON that the user gave. Throws UsageError naming the source and, for
// malformed JSON, the line and column where it goes wrong, but none of the
// text itself, which may hold a secret. A key given twice in one object is
// malformed too: the message names the key and where it stands the second time.
nlohmann::json ParseJsonText(std::string_view json, std::string_view sourceName);

}  // namespace host
