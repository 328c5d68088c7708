#pragma once

#include <string>

namespace host {

// The exception being handled, for a message: its type's name and its own
// message, or a fixed text for one not derived from std::exception. Runtime
// exceptions carry their managed name ("System.NullReferenceException"), the
// others their C++ name ("std::bad_alloc"). Call it only inside a handler.
std::string DescribeCurrentException();

}  // namespace host
