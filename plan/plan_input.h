// A plan from the texts given for its fields, as `savings plan`, its
// --batch and the page read them: the same defaults, the same refusals, so
// that each solves the same plan from the same texts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "plan/savings_plan.h"

namespace savings::plan {

// The texts by Field; absent ones take the defaults (principal,
// deposit and tax 0, per_year 1); rate, years and final have none.
struct PlanTexts {
  std::array<std::optional<std::string_view>, 7> fields;
  bool begin = false;
};

// A field that is missing, or refused with what to type (English).
struct PlanInputError {
  Field field;
  bool missing = false;
  const char* hint = nullptr;
};

// The plan to solve for `solve`; the text of `solve` itself is not read.
std::variant<Plan, PlanInputError> ReadPlan(Unknown solve, const PlanTexts& texts);
// The same read into `plan`, every field of which is written (nothing it
// held before is kept), for a caller that reads many plans (the batch):
// nothing when it is read, else the error, `plan` then of no use.
std::optional<PlanInputError> ReadPlan(Unknown solve, const PlanTexts& texts, Plan& plan);

}  // namespace savings::plan
