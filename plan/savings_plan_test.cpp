// Plans worked by hand (or taken from published examples, with their digits
// checked in 50-digit arithmetic outside this code), solved every way.
#include "plan/savings_plan.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "plan/test_plan.h"
#include "testing/case_name.h"

namespace savings::plan {
namespace {

struct Case {
  const char* name;
  Unknown solve;
  Plan plan;
  double expected;
  // Multiplied by the size of the expected value before comparing, so 0 demands exact equality.
  double tolerance;  // relative
};

// Between one and three units in the last place of a double, depending on the leading digits: room
// for little more than the single rounding from long double.
constexpr double kTight = 4e-16;

const Case kCases[] = {
    // 1.05^10 = 1.628894626777442 (to 16 digits).
    {"principal grown ten years", Unknown::kFinal, Make(1000000, 0, 5, 10, 0), 1628894.626777442,
     kTight},
    // 100 at the end of each of 3 years at 10 %: 100 + 110 + 121.
    {"deposits at the end", Unknown::kFinal, Make(0, 100, 10, 3, 0), 331, kTight},
    // Each deposit one year longer: 110 + 121 + 133.1.
    {"deposits at the start", Unknown::kFinal, Make(0, 100, 10, 3, 0, 1, true), 364.1, kTight},
    {"no interest", Unknown::kFinal, Make(500, 100, 0, 1, 0, 12), 1700, 0},
    {"half-yearly", Unknown::kFinal, Make(1000, 0, 10, 1, 0, 2), 1102.5, kTight},
    // Half a year at 10 % a year: 1000·sqrt(1.1).
    {"half a period", Unknown::kFinal, Make(1000, 0, 10, 0.5, 0), 1048.8088481701516, kTight},
    // A fifth of 10 % withheld leaves 8 %.
    {"tax withheld", Unknown::kFinal, Make(1000, 0, 10, 1, 0, 1, false, 20), 1080, kTight},
    // −50 % a year, 100 paid at the start of each of two years: 50, then 75.
    {"minus fifty with deposits at the start", Unknown::kFinal, Make(0, 100, -50, 2, 0, 1, true),
     75, kTight},
    {"zero years", Unknown::kFinal, Make(1234, 99, 7, 0, 0), 1234, 0},
    // The penny a second for a year at 10 %.
    {"penny a second", Unknown::kFinal, Make(0, 0.01, 10, 1, 0, 31536000), 331667.00669077689,
     kTight},
    // Whole periods, each answer the double nearest the exact decimal or
    // fraction (Python's fractions): 1.1^4, 1.1^7 = 1.9487171, 0.9^5 =
    // 0.59049, 1.01^12, and 360 deposits at 0.5 % a month at the start.
    {"four whole years", Unknown::kFinal, Make(1000, 0, 10, 4, 0), 1464.1, 0},
    {"seven whole years", Unknown::kFinal, Make(1000, 0, 10, 7, 0), 1948.7171, 0},
    {"five years at minus ten", Unknown::kFinal, Make(10000, 0, -10, 5, 0), 5904.9, 0},
    {"twelve months", Unknown::kFinal, Make(1000, 0, 12, 1, 0, 12), 1126.8250301319697, 0},
    {"thirty years of monthly deposits at the start", Unknown::kFinal,
     Make(0, 1000, 6, 30, 0, 12, true), 1009537.6176649064, 0},
    // A loan paid off: 210·1.21 = 254.1 = 121·(1.1 + 1).
    {"loan paid off", Unknown::kFinal, Make(210, -121, 10, 2, 0), 0, 0},
    {"principal of seven whole years", Unknown::kPrincipal, Make(0, 0, 10, 7, 1948.7171), 1000, 0},
    {"principal of a loan paid off", Unknown::kPrincipal, Make(0, -121, 10, 2, 0), 210, kTight},
    {"principal", Unknown::kPrincipal, Make(0, 0, 10, 2, 1210), 1000, kTight},
    {"principal beside deposits", Unknown::kPrincipal, Make(0, 100, 10, 3, 1331 + 331), 1000,
     kTight},
    {"principal at a negative rate", Unknown::kPrincipal, Make(0, 0, -50, 2, 25), 100, kTight},
    {"deposit", Unknown::kDeposit, Make(0, 0, 10, 3, 331), 100, kTight},
    {"deposit at the start", Unknown::kDeposit, Make(0, 0, 10, 3, 364.1, 1, true), 100, kTight},
    {"deposit without interest", Unknown::kDeposit, Make(100, 0, 0, 2, 2500, 12), 100, kTight},
    {"withdrawal", Unknown::kDeposit, Make(1000, 0, 10, 1, 1000), -100, kTight},
    {"years", Unknown::kYears, Make(1000, 0, 10, 0, 1331), 3, kTight},
    {"years of deposits", Unknown::kYears, Make(0, 100, 10, 0, 331), 3, kTight},
    {"years without interest", Unknown::kYears, Make(100, 50, 0, 0, 700, 12), 1, kTight},
    {"years to spend a sum", Unknown::kYears, Make(331, -100, 0, 0, 0), 3.31, kTight},
    // 1.1^(1/2) after half a year; the target's 17 digits carry an error of
    // 1e-16 that the logarithm of 1.0488 magnifies twenty times.
    {"half a year", Unknown::kYears, Make(1000, 0, 10, 0, 1048.8088481701516), 0.5, 3e-15},
    {"rate", Unknown::kRate, Make(1000, 0, 0, 2, 1210), 10, kTight},
    {"rate of deposits", Unknown::kRate, Make(0, 100, 0, 3, 331), 10, 1e-15},
    {"rate of deposits at the start", Unknown::kRate, Make(0, 100, 0, 2, 75, 1, true), -50, 1e-15},
    // 360 monthly deposits of 1,000 reaching 1,000,000: 0.498036584 % a month.
    {"thirty years of deposits", Unknown::kRate, Make(0, 1000, 0, 30, 1000000, 12),
     5.9764390081083915, 1e-15},
    // 8 years, 440,000 in, 263,175 out a year, 25,500 left: 58.39 %.
    {"withdrawals down to a rest", Unknown::kRate, Make(440000, -263175, 0, 8, 25500),
     58.387791102482313, 1e-15},
};

class PlanCase : public testing::TestWithParam<Case> {};

TEST_P(PlanCase, GivesTheHandWorkedValue) {
  const Case& c = GetParam();
  // Solve requires a plan that passes this check, so the test stops here if it does not.
  ASSERT_FALSE(CheckPlan(c.plan, c.solve).has_value());
  Solution solution = Solve(c.plan, c.solve);
  // The failure is dereferenced only when the assertion fails, which is when it holds a value.
  ASSERT_FALSE(solution.failure.has_value()) << FailureText(*solution.failure);
  EXPECT_NEAR(solution.value, c.expected, c.tolerance * std::fabs(c.expected))
      << c.name << ": " << solution.value;
}

// The last argument generates the test names, which gtest requires to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Plans, PlanCase, testing::ValuesIn(kCases), CaseName<Case>);

struct RootsCase {
  const char* name;
  Plan plan;
  // Ascending, because the comparison goes index by index against Solution::rates, which is
  // sorted.
  std::vector<double> rates;
};

// Two rates: 100·v² − 230·v − 230 = −362 at v = 1.1 and 1.2; 100·v² − 60·v −
// 60 = −65 at v = 0.1 and 0.5.
const RootsCase kRoots[] = {
    {"ten and twenty percent", Make(100, -230, 0, 2, -362), {10, 20}},
    {"two losses", Make(100, -60, 0, 2, -65), {-90, -50}},
    {"one rate", Make(1000, 0, 0, 2, 1210), {10}},
};

TEST(PlanRates, FindsEveryRate) {
  for (const RootsCase& c : kRoots) {
    Solution solution = Solve(c.plan, Unknown::kRate);
    ASSERT_FALSE(solution.failure.has_value()) << c.name;
    ASSERT_EQ(solution.rates.size(), c.rates.size()) << c.name;
    for (std::size_t k = 0; k < c.rates.size(); ++k)
      EXPECT_NEAR(solution.rates[k], c.rates[k], 1e-13 * std::fabs(c.rates[k])) << c.name;
  }
  // The nearest to zero is the value.
  EXPECT_NEAR(Solve(kRoots[0].plan, Unknown::kRate).value, 10, 1e-13);
  EXPECT_NEAR(Solve(kRoots[1].plan, Unknown::kRate).value, -50, 1e-13);
}

// Rates that are hard to round: an exact rate close to the midpoint between
// two doubles (its distance in units of the last place given), two rates
// closer than doubles can tell apart from the relation's value, rates too
// small for the relation's value in doubles. Each expected rate is the double
// nearest the exact one, found in 60-digit arithmetic outside this code; the
// quadratic's are 15 ∓ 10·√ε for 100·v² − 230·(v + 1) = −362.25 + ε, v = 1 + i.
const RootsCase kHardToRound[] = {
    {"1.7e-6 of a unit from a midpoint", Make(9034, 81046, 0, 6, 85877236), {0x1.02a52f83754e9p+8}},
    {"3.4e-5 of a unit from a midpoint, monthly",
     Make(1159955, -86152, 0, 30, 49835038, 12),
     {0x1.64813ecce2731p+6}},
    {"1.4e-4 of a unit from a midpoint, at the start",
     Make(3173583, -2791, 0, 28, 53414223, 12, true),
     {0x1.4fa6bb24b245dp+3}},
    {"two rates, one 7.4e-4 of a unit from a midpoint",
     Make(-4042, 19095, 0, 4, 24426905, 12),
     {0x1.05bf3277322cbp+7, 0x1.624f9cb0d4ce3p+12}},
    {"two rates a unit of 362.25 from one",
     Make(100, -230, 0, 2, -0x1.6a3ffffffffffp+8),
     {0x1.dffffb0000000p+3, 0x1.e000050000000p+3}},
    {"two rates 2^-35 of 362.25 from one",
     Make(100, -230, 0, 2, -0x1.6a3fffffd2b80p+8),
     {0x1.dff796ad4efe9p+3, 0x1.e0086952b1017p+3}},
    {"two rates 2^-25 of 362.25 from one",
     Make(100, -230, 0, 2, -0x1.6a3fff4ae0000p+8),
     {0x1.def2d5a9dfd22p+3, 0x1.e10d2a56202dep+3}},
    {"two rates 2^-10 of 362.25 from one",
     Make(100, -230, 0, 2, -0x1.69e5700000000p+8),
     {0x1.21abdcbc11235p+3, 0x1.4f2a11a1f76e6p+4}},
    {"5e-7 percent, monthly for 20 years",
     Make(1000000, 30000, 0, 20, 8200000.5, 12),
     {0x1.24bb72bc3a17ap-21}},
    {"1e-7 percent", Make(1000000, 0, 0, 1, 1000000.001), {0x1.ad7f2b020c49cp-24}},
    {"1e-11 percent", Make(1000000, 0, 0, 1, 1000000.0000001), {0x1.5fd8adab9f55ap-37}},
};

TEST(PlanRates, RoundEachRateToTheNearestDouble) {
  for (const RootsCase& c : kHardToRound) {
    Solution solution = Solve(c.plan, Unknown::kRate);
    ASSERT_FALSE(solution.failure.has_value()) << c.name;
    EXPECT_EQ(solution.rates, c.rates) << c.name;
  }
}

struct FailureCase {
  const char* name;
  Unknown solve;
  Plan plan;
  Failure failure;
};

const FailureCase kFailures[] = {
    {"no interest, no deposits", Unknown::kYears, Make(1000, 0, 0, 0, 2000), Failure::kStaysPut},
    {"interest all withdrawn", Unknown::kYears, Make(1000, -100, 10, 0, 2000), Failure::kStaysPut},
    {"target below the principal", Unknown::kYears, Make(1000, 0, 5, 0, 500), Failure::kBelowStart},
    {"withdrawals beyond the interest", Unknown::kYears, Make(1000, -100, 5, 0, 2000),
     Failure::kAboveFalling},
    // At −10 % the sum only tends to 0.
    {"a limit", Unknown::kYears, Make(1000, 0, -10, 0, 0), Failure::kBeyondLimit},
    {"deposits at a loss", Unknown::kYears, Make(0, 100, -50, 0, 300), Failure::kBeyondLimit},
    {"no period for a rate", Unknown::kRate, Make(1000, 0, 0, 0, 500), Failure::kNoRate},
    {"nothing paid in", Unknown::kRate, Make(0, 0, 0, 5, 100), Failure::kNoRate},
    {"nothing at all", Unknown::kRate, Make(0, 0, 0, 5, 0), Failure::kEveryRate},
    {"all interest withheld", Unknown::kRate, Make(1000, 0, 0, 5, 1000, 1, false, 100),
     Failure::kEveryRate},
    {"a debt from savings", Unknown::kRate, Make(1000, 0, 0, 3, -5), Failure::kNoRate},
    {"no period for a deposit", Unknown::kDeposit, Make(1000, 0, 5, 0, 2000), Failure::kNoPeriods},
    {"beyond a double", Unknown::kFinal, Make(1, 0, 1e6, 100, 0), Failure::kOutOfRange},
};

TEST(PlanFailures, NameWhyThereIsNoAnswer) {
  for (const FailureCase& c : kFailures) {
    Solution solution = Solve(c.plan, c.solve);
    ASSERT_TRUE(solution.failure.has_value()) << c.name << ": " << solution.value;
    EXPECT_EQ(*solution.failure, c.failure) << c.name;
    EXPECT_NE(std::string(FailureText(c.failure)), "");
  }
  EXPECT_EQ(Solve(Make(0, 100, -50, 0, 300), Unknown::kYears).limit, 200);
}

TEST(PlanCheck, RefusesFieldsOutOfRange) {
  EXPECT_EQ(CheckPlan(Make(0, 0, 5, -1, 0), Unknown::kFinal)->field, Field::kYears);
  EXPECT_FALSE(CheckPlan(Make(0, 0, 5, -1, 0), Unknown::kYears));
  EXPECT_EQ(CheckPlan(Make(0, 0, 5, 1, 0, 0), Unknown::kFinal)->field, Field::kPerYear);
  EXPECT_EQ(CheckPlan(Make(0, 0, 5, 1, 0, 1, false, 101), Unknown::kFinal)->field, Field::kTax);
  EXPECT_EQ(CheckPlan(Make(0, 0, 5, 1, 0, 1, false, -1), Unknown::kFinal)->field, Field::kTax);
  EXPECT_EQ(CheckPlan(Make(0, 0, -100, 1, 0), Unknown::kFinal)->field, Field::kRate);
  // −100 % a year is −50 % a half-year.
  EXPECT_FALSE(CheckPlan(Make(0, 0, -100, 1, 0, 2), Unknown::kFinal));
  EXPECT_FALSE(CheckPlan(Make(0, 0, -100, 1, 0), Unknown::kRate));
  EXPECT_EQ(CheckPlan(Make(HUGE_VAL, 0, 5, 1, 0), Unknown::kFinal)->field, Field::kPrincipal);
}

TEST(PlanTotals, AddUpTheSolvedPlan) {
  Solution solution = Solve(Make(1000, 100, 10, 3, 0), Unknown::kFinal);
  Totals totals = Summarize(solution.solved);
  // 1331 + 331 = 1662 from 1300 paid in.
  EXPECT_DOUBLE_EQ(totals.paid_in, 1300);
  EXPECT_NEAR(totals.interest, 362, 1e-12);
  EXPECT_EQ(totals.periods, 3);
  EXPECT_EQ(totals.whole_periods, 3);
  EXPECT_NEAR(totals.effective_rate, 10, 1e-14);
  // 1 % a month is 12.68250301319698 % a year compounded.
  Totals monthly = Summarize(Make(0, 0, 12, 1, 0, 12));
  EXPECT_NEAR(monthly.effective_rate, 12.682503013196973, 1e-13);
  EXPECT_NEAR(monthly.period_rate, 1, 1e-15);
  // 10.24 years of months need 123 of them.
  EXPECT_EQ(Summarize(Make(0, 0, 1, 10.24, 0, 12)).whole_periods, 123);
}

TEST(PlanTable, OneRowAYearAndAFraction) {
  std::vector<YearRow> rows = Table(Make(1000, 100, 10, 2.5, 0));
  ASSERT_EQ(rows.size(), 3u);
  // Year 1: 1000 and 100 in, 100 interest, 1200. Year 2: 100 in, 120
  // interest, 1420. Half a year: 50 in, half a period of the formula.
  EXPECT_DOUBLE_EQ(rows[0].year, 1);
  EXPECT_DOUBLE_EQ(rows[0].paid_in, 1100);
  EXPECT_NEAR(rows[0].interest, 100, 1e-12);
  EXPECT_NEAR(rows[0].balance, 1200, 1e-12);
  EXPECT_DOUBLE_EQ(rows[1].paid_in, 100);
  EXPECT_NEAR(rows[1].interest, 120, 1e-12);
  EXPECT_NEAR(rows[1].balance, 1420, 1e-12);
  EXPECT_DOUBLE_EQ(rows[2].year, 2.5);
  EXPECT_DOUBLE_EQ(rows[2].paid_in, 50);
  // 1420·sqrt(1.1) + 100·(sqrt(1.1) − 1)/0.1.
  double root = std::sqrt(1.1);
  EXPECT_NEAR(rows[2].balance, 1420 * root + 1000 * (root - 1), 1e-9);
  EXPECT_TRUE(Table(Make(1000, 0, 5, 0, 0)).empty());
  EXPECT_EQ(TableRows(Make(1000, 0, 5, 30, 0)), 30u);
}

// The balance of whole periods (the growth by squaring, then the deposits'
// term) against the same plan in 332-bit binary floating point
// (Boost.Multiprecision), from the same doubles: within 2^-96·(1 + |n·w|)
// of the size of its terms, w = log1p(i), the bound the final amount's
// rounding is decided by being some 300·(1 + |n·w|) units of 2^-104. Rates
// of both signs, small and large growth, deposits at either end, tax.
TEST(PlanBalance, WholePeriodsWithinTheirBoundOfAWiderEvaluation) {
  using Wide = boost::multiprecision::cpp_bin_float_100;
  std::mt19937_64 random(20270102);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  const std::uint32_t per_years[] = {1, 2, 4, 12, 12, 52};
  const double taxes[] = {0, 0, 20.315, 15};
  double worst = 0;
  for (int t = 0; t < 3000; ++t) {
    double rate = std::round(uniform(t % 4 == 0 ? -9 : 0, t % 5 == 0 ? 0.01 : 20) * 1e4) / 1e4;
    std::uint32_t k = per_years[random() % 6];
    double years = static_cast<double>(1 + random() % (k > 12 ? 20 : 60));
    double tax = taxes[random() % 4];
    double principal = std::round(uniform(-1e6, 1e7)), deposit = std::round(uniform(-5e4, 1e5));
    bool begin = random() % 2 == 0;
    if (rate == 0) continue;
    Plan plan = Make(principal, deposit, rate, years, 0, k, begin, tax);
    double n = years * k;
    DoubleDouble balance = Balance(plan, n);

    Wide i = Wide(rate) * (100 - Wide(tax)) / (10000 * Wide(k));
    Wide grown = boost::multiprecision::pow(1 + i, static_cast<int>(n)) - 1;
    Wide deposit_end = begin ? Wide(deposit) * (1 + i) : Wide(deposit);
    Wide exact = principal * (1 + grown) + deposit_end * grown / i;
    double terms = std::fabs(principal) * static_cast<double>(1 + grown) +
                   std::fabs(static_cast<double>(deposit_end * grown / i));
    double x = std::fabs(n * std::log1p(static_cast<double>(i)));
    double error = std::fabs(static_cast<double>(Wide(balance.hi) + Wide(balance.lo) - exact));
    double relative = error / (terms * (1 + x));
    worst = std::max(worst, relative);
    EXPECT_LE(relative, 0x1p-96) << "rate " << rate << " per_year " << k << " years " << years
                                 << " tax " << tax << " principal " << principal << " deposit "
                                 << deposit << (begin ? " at the start" : "");
  }
  std::printf("worst error over the terms' size and (1 + |n·w|): 2^%.1f\n", std::log2(worst));
}

}  // namespace
}  // namespace savings::plan
