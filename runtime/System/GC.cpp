#include "System/Object.h"

namespace System {

void GC::SuppressFinalize(Object* object) {
  if (object == nullptr) {
    throw NullReferenceException();
  }
  object->finalizeSuppressed_ = true;
}

bool GC::IsFinalizeSuppressed(const Object& object) noexcept {
  return object.finalizeSuppressed_;
}

}  // namespace System
