#include "host/UsageError.h"

#include "host/MessageText.h"

namespace host {

UsageError::UsageError(std::string_view message)
    : std::runtime_error(EscapeControlCharacters(message)) {}

}  // namespace host
