// The formulas step by step, in the order the screens have always taken them:
// with every intermediate rounded, the order decides the digits shown.
#include "calc/formulas.h"

namespace savings {

namespace {

// k of the half-yearly and monthly steps; the annual steps have none.
Single PeriodsPerYear(CompoundingPeriod period) {
  return period == CompoundingPeriod::kHalfYear ? kTwo : kTwelve;
}

// (1 + Rate/k) raised to k·Years. Annual compounding takes Rate and Years
// as they are, without the scaling steps.
Single Growth(const Variables& vars, CompoundingPeriod period) {
  if (period == CompoundingPeriod::kAnnual) {
    Single b = kOne + vars.rate;
    return Power(b, vars.years);
  }
  Single k = PeriodsPerYear(period);
  Single n = vars.years * k;
  Single h = vars.rate / k;
  Single b = h + kOne;
  return Power(b, n);
}

}  // namespace

void ComputeFinalAmount(Variables& vars, CompoundingPeriod period) {
  Single g = Growth(vars, period);
  vars.final_amount = g * vars.principal;
}

void ComputeRate(Variables& vars, CompoundingPeriod period) {
  static constexpr Single kPeriodShare[] = {kOne, kHalf, kOneTwelfth};
  Single e = kPeriodShare[static_cast<int>(period)] / vars.years;
  Single q = vars.final_amount / vars.principal;
  Single r = Power(q, e);
  vars.rate = r + kMinusOne;
}

void ComputePrincipal(Variables& vars, CompoundingPeriod period) {
  Single g = Growth(vars, period);
  vars.principal = vars.final_amount / g;
}

void ComputeYears(Variables& vars, CompoundingPeriod period) {
  Single q = vars.final_amount / vars.principal;
  Single a = NaturalLog(q);
  Single b;
  if (period == CompoundingPeriod::kAnnual) {
    b = kOne + vars.rate;
  } else {
    Single h = vars.rate / PeriodsPerYear(period);
    b = h + kOne;
  }
  Single c = NaturalLog(b);
  if (period == CompoundingPeriod::kMonthly) c = c * kTwelve;  // d of the monthly steps
  vars.years = a / c;
}

}  // namespace savings
