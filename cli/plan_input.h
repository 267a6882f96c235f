// A plan from the texts given for its fields, as both `savings plan` and
// its --batch read them: the same defaults, the same refusals, so that a
// batch row and the single command solve the same plan.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "plan/savings_plan.h"

namespace savings {

// The texts by plan::Field; absent ones take the defaults (principal,
// deposit and tax 0, per_year 1); rate, years and final have none.
struct PlanTexts {
  std::array<std::optional<std::string_view>, 7> fields;
  bool begin = false;
};

// A field that is missing, or refused with what to type (English).
struct PlanInputError {
  plan::Field field;
  bool missing = false;
  const char* hint = nullptr;
};

// The plan to solve for `solve`; the text of `solve` itself is not read.
std::variant<plan::Plan, PlanInputError> ReadPlan(plan::Field solve, const PlanTexts& texts);

}  // namespace savings
