// Solve on the worked cases of the four quantities: each picks its formula
// by quantity, stores the result in that quantity's variable only, and gives
// the value the result line shows (through its picture or free format).
#include "calc/formulas.h"

#include <gtest/gtest.h>

#include <string>

#include "console/number_format.h"
#include "console/parse_number.h"

namespace savings {
namespace {

using enum CompoundingPeriod;
using enum SolveFor;

// Entries as typed: the rate in percent, stored as a fraction.
Variables Entered(const char* principal, const char* rate_percent, const char* years,
                  const char* final_amount) {
  Variables vars;
  auto stored = [](const char* text) { return RoundToSingle(ParseNumber(text)); };
  vars.principal = stored(principal);
  vars.rate = stored(rate_percent) / kHundred;
  vars.years = stored(years);
  vars.final_amount = stored(final_amount);
  return vars;
}

struct Worked {
  CompoundingPeriod period;
  SolveFor solve_for;
  Variables entered;
  std::string shown;  // the solved value as its result line shows it
};

// The solved value as the result lines show it: amounts through
// "##########,", years through "####" (halved on the half-yearly screen),
// the rate per period times 100, 200 or 1200 in free format.
std::string Shown(const Worked& w, const Variables& vars) {
  static constexpr float kYearlyFactor[] = {100.0f, 200.0f, 1200.0f};
  switch (w.solve_for) {
    case kFinalAmount: return PictureText(vars.final_amount, "##########,");
    case kPrincipal: return PictureText(vars.principal, "##########,");
    case kRate: return FreeFormatText(vars.rate * Exact(kYearlyFactor[static_cast<int>(w.period)]));
    case kYears: return PictureText(w.period == kHalfYear ? vars.years / kTwo : vars.years, "####");
  }
  return "";
}

TEST(SolveTest, WorkedCasesGiveTheShownValue) {
  const Worked cases[] = {
      {kAnnual, kFinalAmount, Entered("1000", "100", "3", "0"), "      8,000"},
      {kHalfYear, kFinalAmount, Entered("1000", "200", "1", "0"), "      4,000"},
      {kMonthly, kFinalAmount, Entered("1000", "1200", "1", "0"), "  4,096,000"},
      {kHalfYear, kFinalAmount, Entered("1000", "200", "2.5", "0"), "     32,000"},
      {kAnnual, kRate, Entered("1000", "0", "3", "8000"), " 100 "},
      {kHalfYear, kRate, Entered("1000", "0", "1", "4000"), " 200 "},
      {kMonthly, kRate, Entered("1000", "0", "1", "4096000"), " 1200 "},
      {kAnnual, kRate, Entered("1000", "0", "3", "1000"), " 0 "},
      {kAnnual, kRate, Entered("2000", "0", "1", "1000"), "-50 "},
      {kAnnual, kPrincipal, Entered("0", "100", "3", "8000"), "      1,000"},
      {kHalfYear, kPrincipal, Entered("0", "200", "1", "4000"), "      1,000"},
      {kMonthly, kPrincipal, Entered("0", "1200", "1", "4096000"), "      1,000"},
      {kAnnual, kYears, Entered("1000", "100", "0", "8000"), "   3"},
      {kHalfYear, kYears, Entered("1000", "200", "0", "4000"), "   1"},
      {kMonthly, kYears, Entered("1000", "1200", "0", "4096000"), "   1"},
      {kAnnual, kYears, Entered("1000", "5", "0", "2000"), "  14"},
      {kAnnual, kYears, Entered("2000", "5", "0", "1000"), " -14"},
  };
  for (const Worked& w : cases) {
    Variables vars = w.entered;
    Solve(w.solve_for, w.period, vars);
    SCOPED_TRACE(testing::Message() << "period " << static_cast<int>(w.period) << ", quantity "
                                    << static_cast<int>(w.solve_for));
    EXPECT_EQ(Shown(w, vars), w.shown);
    // Only the solved quantity changes; the three entered keep their values.
    static constexpr Single Variables::*kSolved[] = {&Variables::final_amount, &Variables::rate,
                                                     &Variables::principal, &Variables::years};
    Single Variables::*solved = kSolved[static_cast<int>(w.solve_for)];
    Variables expected = w.entered;
    expected.*solved = vars.*solved;
    EXPECT_EQ(vars.principal, expected.principal);
    EXPECT_EQ(vars.rate, expected.rate);
    EXPECT_EQ(vars.years, expected.years);
    EXPECT_EQ(vars.final_amount, expected.final_amount);
  }
}

// Where the worked cases leave whole values, they are exact: 2^3, 4000 / 2^2,
// and a rate of exactly 1 per period.
TEST(SolveTest, WholeResultsAreExact) {
  Variables amount = Entered("1000", "100", "3", "0");
  Solve(kFinalAmount, kAnnual, amount);
  EXPECT_EQ(amount.final_amount, Exact(8000.0f));
  Variables principal = Entered("0", "200", "1", "4000");
  Solve(kPrincipal, kHalfYear, principal);
  EXPECT_EQ(principal.principal, Exact(1000.0f));
  Variables rate = Entered("1000", "0", "1", "4000");
  Solve(kRate, kHalfYear, rate);
  EXPECT_EQ(rate.rate, kOne);
  Variables half_years = Entered("1000", "200", "0", "4000");
  Solve(kYears, kHalfYear, half_years);
  EXPECT_EQ(half_years.years, kTwo);  // half-year periods, halved only when shown
}

}  // namespace
}  // namespace savings
