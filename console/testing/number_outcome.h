// Helpers shared by the number tests: what an action gives, as one text that
// a table can hold, whether it returns or raises a RunTimeError.
#pragma once

#include <cstdio>
#include <string>

#include "console/run_time_error.h"
#include "console/single.h"

namespace savings {

// "E" and the number of the RunTimeError that `action` raises, or "" when it
// returns.
inline std::string ErrorOf(auto&& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return "E" + std::to_string(error.number);
  }
  return "";
}

// The bits of the Single that `action` returns as 8 hex digits, or the error.
inline std::string Outcome(auto&& action) {
  std::string text = "E?";
  const std::string error = ErrorOf([&] {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(action().bits()));
    text = hex;
  });
  return error.empty() ? text : error;
}

}  // namespace savings
