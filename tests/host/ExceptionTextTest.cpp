#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include "System/Exception.h"
#include "host/ExceptionText.h"
#include "tests/support/RowName.h"

namespace dictionary {

// As a dictionary library might throw its own.
class LookupFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace dictionary

namespace {

struct ExceptionCase {
  const char* name;
  std::function<void()> raise;
  std::string description;
};

void PrintTo(const ExceptionCase& c, std::ostream* out) {
  *out << c.name;
}

class ExceptionDescription : public testing::TestWithParam<ExceptionCase> {};

TEST_P(ExceptionDescription, NamesTheTypeAndTellsTheMessage) {
  try {
    GetParam().raise();
    FAIL() << "nothing was thrown";
  } catch (...) {
    EXPECT_EQ(host::DescribeCurrentException(), GetParam().description);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExceptionDescription,
    testing::Values(
        ExceptionCase{"runtime_exception_by_its_managed_name",
                      [] { throw System::NullReferenceException(); },
                      "System.NullReferenceException: Object reference not set to an instance of "
                      "an object."},
        ExceptionCase{"standard_exception_by_its_dynamic_type", [] { throw std::bad_alloc(); },
                      "std::bad_alloc: std::bad_alloc"},
        ExceptionCase{"exception_of_a_library",
                      [] { throw dictionary::LookupFailed("no such language"); },
                      "dictionary::LookupFailed: no such language"},
        ExceptionCase{"control_characters_in_the_message",
                      [] { throw std::runtime_error("red\x1b[31m\nline"); },
                      "std::runtime_error: red\\u001b[31m\\u000aline"},
        ExceptionCase{"not_a_standard_exception", [] { throw 42; },
                      "an exception not derived from std::exception"}),
    testing_support::RowName());

}  // namespace
