// Names a parameterised test after its case's `name`, with every character
// that a test name may not hold turned into '_': stable from build to build,
// and readable in ctest's list.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace savings {

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param) {
  std::string name = param.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

}  // namespace savings
