#include "host/ExceptionText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "System/Exception.h"
#include "host/MessageText.h"

namespace host {
namespace {

// The type's name as written in the source; the compiler's own form when it
// cannot be demangled (as when memory runs short).
std::string TypeName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ManagedName(const std::type_info& type) {
  std::string name = TypeName(type);
  for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) {
    name.replace(at, 2, ".");
  }
  return name;
}

}  // namespace

std::string DescribeCurrentException() {
  try {
    throw;
  } catch (const System::Exception& error) {
    return ManagedName(typeid(error)) + ": " + EscapeControlCharacters(error.what());
  } catch (const std::exception& error) {
    return TypeName(typeid(error)) + ": " + EscapeControlCharacters(error.what());
  } catch (...) {
    return "an exception not derived from std::exception";
  }
}

}  // namespace host
