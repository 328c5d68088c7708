#pragma once

// What the probe tests share: where the test components lie, their
// registration, and a clean machine and component log around each test.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "tests/probes/components/ComponentLog.h"
#include "win32/ComState.h"

// Ids in registry form in failure messages.
void PrintTo(const GUID& guid, std::ostream* out);

namespace probe_testing {

// The path of a test component's shared object, by its build name.
std::string ComponentFile(std::string_view name);
std::u16string ComponentPath(std::string_view name);

// Registers the component's shared object as the class's in-process server.
void RegisterComponent(const CLSID& clsid, std::string_view name);

// The number of CoCreateInstance calls for the class so far.
std::size_t CreationAttempts(const CLSID& clsid);

// The classes asked for, in order: K for the first OCR component, V for the
// second, ? for any other.
std::string CreationOrder();

// Sets the process's document answer through a successful probe of the first
// component, then forgets the COM calls and component records it made. The
// first component is left unregistered.
void SetDocumentAnswer(bool answer);

// Names the cases of a parameterised test by their parameter's name, or
// component when it has no name.
struct ByName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    if constexpr (requires { info.param.name; }) {
      return info.param.name;
    } else {
      return info.param.component;
    }
  }
};

class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace probe_testing
