// The formulas step by step, in the order the screens have always taken them:
// with every intermediate rounded, the order decides the digits shown.
#include "calc/formulas.h"

#include <array>
#include <cstddef>

namespace savings {

namespace {

// Compounding periods in a year, 2 or 12. Annual compounding never scales by
// its 1: it takes Rate and Years as they are.
Single PeriodsPerYear(CompoundingPeriod period) {
  return period == CompoundingPeriod::kHalfYear ? kTwo : kTwelve;
}

// One period's growth, 1 + Rate / periods per year. Annual compounding takes Rate as it is, without
// the scaling step.
Single GrowthBase(const Variables& vars, CompoundingPeriod period) {
  if (period == CompoundingPeriod::kAnnual) return kOne + vars.rate;
  Single h = vars.rate / PeriodsPerYear(period);
  return h + kOne;
}

// One period's growth raised to the number of periods, periods per year
// times Years; annual compounding takes Years as it is.
Single Growth(const Variables& vars, CompoundingPeriod period) {
  Single n =
      period == CompoundingPeriod::kAnnual ? vars.years : vars.years * PeriodsPerYear(period);
  Single b = GrowthBase(vars, period);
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
  Single c = NaturalLog(GrowthBase(vars, period));
  // The monthly screen divides by a year's growth, twelve months' logarithm,
  // and so leaves years; the half-yearly one divides by one half-year's and
  // leaves half-years, which its result line halves.
  if (period == CompoundingPeriod::kMonthly) c = c * kTwelve;
  vars.years = a / c;
}

void Solve(SolveFor solve_for, CompoundingPeriod period, Variables& vars) {
  // By SolveFor.
  static constexpr std::array<void (*)(Variables&, CompoundingPeriod), 4> kFormulas{
      ComputeFinalAmount, ComputeRate, ComputePrincipal, ComputeYears};
  kFormulas[static_cast<std::size_t>(solve_for)](vars, period);
}

}  // namespace savings
