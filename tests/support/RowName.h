#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// Names each case of a parameterized test after the `name` of its row.
struct RowName {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

}  // namespace testing_support
