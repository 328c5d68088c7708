#pragma once

#include <string>

namespace testing_support {

// Names each case of a parameterised test by its `what` field.
struct CaseName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& caseInfo) const {
    return caseInfo.param.what;
  }
};

}  // namespace testing_support
