// ExactValue on cases whose answer is known in closed form: every quantity
// under every period, growth by whole powers of two, and a small rate.
#include "calc/exact_value.h"

#include <gtest/gtest.h>

namespace savings {
namespace {

using enum CompoundingPeriod;
using enum SolveFor;

TEST(ExactValueTest, EachQuantityUnderEachPeriod) {
  struct Case {
    SolveFor what;
    CompoundingPeriod period;
    double principal, rate, years, final_amount;
    double expected;
  };
  // 100 % a year doubles once a year; 200 % compounded half-yearly doubles
  // each half-year; 1200 % compounded monthly doubles each month.
  const Case cases[] = {
      {kFinalAmount, kAnnual, 1000, 1, 3, 0, 8000},
      {kFinalAmount, kHalfYear, 1000, 2, 1, 0, 4000},
      {kFinalAmount, kMonthly, 1000, 12, 1, 0, 4096000},
      {kFinalAmount, kAnnual, 1000000, 0.001, 1, 0, 1001000},
      // The rate per compounding period.
      {kRate, kAnnual, 1000, 0, 3, 8000, 1},
      {kRate, kHalfYear, 1000, 0, 1, 4000, 1},
      {kRate, kMonthly, 1000, 0, 1, 4096000, 1},
      {kRate, kAnnual, 1000, 0, 2, 1210, 0.1},
      {kPrincipal, kAnnual, 0, 1, 3, 8000, 1000},
      {kPrincipal, kHalfYear, 0, 2, 1, 4000, 1000},
      {kPrincipal, kMonthly, 0, 12, 1, 4096000, 1000},
      // Years, but half-years on the half-yearly screen.
      {kYears, kAnnual, 1000, 1, 0, 8000, 3},
      {kYears, kHalfYear, 1000, 2, 0, 4000, 2},
      {kYears, kMonthly, 1000, 12, 0, 4096000, 1},
      {kYears, kAnnual, 1000, 0.1, 0, 1210, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.what) << " " << static_cast<int>(c.period)
                                    << " " << c.expected);
    double value = ExactValue(c.what, c.period, c.principal, c.rate, c.years, c.final_amount);
    EXPECT_NEAR(value, c.expected, 1e-12 * c.expected);
  }
}

}  // namespace
}  // namespace savings
