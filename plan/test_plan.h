// A plan written in one line, for the solver's tests: the amounts, the rate
// in percent a year, the years, then what most plans leave at its default.
#pragma once

#include <cstdint>

#include "plan/savings_plan.h"

namespace savings::plan {

inline Plan Make(double principal, double deposit, double rate, double years, double final_amount,
                 std::uint32_t per_year = 1, bool begin = false, double tax = 0) {
  Plan plan;
  plan.principal = principal;
  plan.deposit = deposit;
  plan.rate = rate;
  plan.years = years;
  plan.final_amount = final_amount;
  plan.per_year = per_year;
  plan.begin = begin;
  plan.tax = tax;
  return plan;
}

}  // namespace savings::plan
