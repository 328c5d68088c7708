#include "System/Exception.h"

namespace System {

NullReferenceException::NullReferenceException()
    : Exception("Object reference not set to an instance of an object.") {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException()
    : Exception(
          "Index was out of range. Must be non-negative and less than the size of the "
          "collection.") {}

IndexOutOfRangeException::IndexOutOfRangeException()
    : Exception("Index was outside the bounds of the array.") {}

}  // namespace System
