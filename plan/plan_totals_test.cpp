// What an answer's totals count, worked by hand.
#include "plan/plan_totals.h"

#include <gtest/gtest.h>

#include "plan/test_plan.h"

namespace savings::plan {
namespace {

struct TotalsCase {
  const char* name;
  Unknown solve;
  Plan plan;
  AnswerTotals expected;
  double carried_years;  // the years of CarriedOut
};

// A final amount below one deposit is reached in the first period, whose
// deposit at its end has earned nothing yet: the interest is 0, not the
// last bits of a balance and of what was paid in.
TEST(AnswerTotals, ADepositAtTheEndOfItsOnlyPeriodEarnsNothing) {
  const Plan plans[] = {Make(0, 7646.46, 11.79, 0, 1360, 1), Make(0, 8785, 2, 0, 6440, 2),
                        Make(0, 7239191, 13, 0, 800000, 12)};
  for (const Plan& plan : plans) {
    Solution solution = Solve(plan, Unknown::kYears);
    ASSERT_FALSE(solution.failure);
    AnswerTotals totals = TotalsOf(Unknown::kYears, solution);
    EXPECT_EQ(totals.deposits, 1);
    EXPECT_EQ(totals.paid_in, plan.deposit.hi);
    EXPECT_EQ(totals.balance, plan.deposit.hi);
    EXPECT_EQ(totals.interest, 0.0) << plan.deposit.hi;
  }
}

TEST(AnswerTotals, AYearsAnswerCountsTheWholePeriodsNeeded) {
  const TotalsCase cases[] = {
      // 1000·1.1² + 100·(1.1 + 1) = 1420 short of 1500 after two years;
      // 1331 + 100·(1.21 + 1.1 + 1) = 1662 after three.
      {"three years", Unknown::kYears, Make(1000, 100, 10, 0, 1500, 1), {3, 1300, 1662, 362}, 3},
      // 10.24 months of 1,000 without interest: the 11th deposit reaches it.
      {"eleven months",
       Unknown::kYears,
       Make(0, 1000, 0, 0, 10240, 12),
       {11, 11000, 11000, 0},
       11.0 / 12},
      // 1.1³ = 1.331: three years exactly, not four.
      {"whole already", Unknown::kYears, Make(1000, 0, 10, 0, 1331, 1), {3, 1000, 1331, 331}, 3},
      // Any other answer keeps its years, a part period counting its part:
      // 2.5 deposits of 100, 1,000·1.1^2.5 + 100·(1.1^2.5 − 1)/0.1 in the end
      // (mpmath, 40 digits).
      {"two and a half years",
       Unknown::kFinal,
       Make(1000, 100, 10, 2.5, 0, 1),
       {2.5, 1250, 1538.1174125717667, 288.1174125717667},
       2.5},
  };
  for (const TotalsCase& c : cases) {
    Solution solution = Solve(c.plan, c.solve);
    ASSERT_FALSE(solution.failure) << c.name;
    AnswerTotals totals = TotalsOf(c.solve, solution);
    EXPECT_EQ(totals.deposits, c.expected.deposits) << c.name;
    EXPECT_NEAR(totals.paid_in, c.expected.paid_in, 1e-9) << c.name;
    EXPECT_NEAR(totals.balance, c.expected.balance, 1e-6) << c.name;
    EXPECT_NEAR(totals.interest, c.expected.interest, 1e-6) << c.name;
    EXPECT_NEAR(CarriedOut(c.solve, solution).years.hi, c.carried_years, 1e-15) << c.name;
  }
}

}  // namespace
}  // namespace savings::plan
