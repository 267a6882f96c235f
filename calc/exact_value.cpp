// ExactValue: (1 + rate/k)^(k·years) and its inverses, through log1p and
// expm1 so that small rates keep their digits.
#include "calc/exact_value.h"

#include <cmath>
#include <cstddef>

namespace savings {

namespace {

constexpr double kPeriodsPerYear[] = {1, 2, 12};

}  // namespace

double ExactValue(SolveFor what, CompoundingPeriod period, double principal, double rate,
                  double years, double final_amount) {
  double k = kPeriodsPerYear[static_cast<std::size_t>(period)];
  double growth = std::exp(k * years * std::log1p(rate / k));  // (1 + rate/k)^(k·years)
  switch (what) {
    case SolveFor::kFinalAmount: return principal * growth;
    case SolveFor::kPrincipal: return final_amount / growth;
    case SolveFor::kRate: return std::expm1(std::log(final_amount / principal) / (k * years));
    case SolveFor::kYears: {
      double periods = std::log(final_amount / principal) / std::log1p(rate / k);
      // The half-yearly screen keeps half-years; the others years.
      return period == CompoundingPeriod::kHalfYear ? periods : periods / k;
    }
  }
  return 0;
}

}  // namespace savings
