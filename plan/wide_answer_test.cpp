// Answers that double-double cannot round for certain, from plans read as a
// user types them: each expected value is the double nearest the exact
// answer, worked in Python's exact fractions (whole periods, no interest)
// or in mpmath at 60 digits, outside this code.
#include "plan/wide_answer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "plan/plan_input.h"
#include "plan/test_plan.h"
#include "testing/case_name.h"

namespace savings::plan {
namespace {

struct Case {
  const char* name;
  Unknown solve;
  std::initializer_list<std::pair<Field, const char*>> texts;
  double expected;
};

const Case kCases[] = {
    // The terms cancel to the last bit: what is left is the texts' own.
    {"no interest, paid off to 0",
     Unknown::kFinal,
     {{Field::kPrincipal, "22097.94"},
      {Field::kDeposit, "-480.39"},
      {Field::kRate, "0"},
      {Field::kYears, "46"}},
     0},
    {"no deposit needed",
     Unknown::kDeposit,
     {{Field::kPrincipal, "100"},
      {Field::kRate, "10"},
      {Field::kYears, "1"},
      {Field::kFinal, "110"}},
     0},
    // A loan of 1,000,000 over 10 years at 3 %, and the double nearest
    // the deposit that pays it off.
    {"what a loan's deposit leaves",
     Unknown::kFinal,
     {{Field::kPrincipal, "-1000000"},
      {Field::kDeposit, "117230.5066051596"},
      {Field::kRate, "3"},
      {Field::kYears, "10"}},
     6.024571838983201e-11},
    {"a principal left by amounts near a million",
     Unknown::kPrincipal,
     {{Field::kDeposit, "60743.63"},
      {Field::kRate, "0.0038"},
      {Field::kYears, "15"},
      {Field::kFinal, "911396.856998"}},
     -2.986085025914542e-08},
    // 2^53 + 1 and 2^53 + 3 lie halfway between two doubles: the even one.
    {"a tie to the even below",
     Unknown::kFinal,
     {{Field::kPrincipal, "9007199254740993"}, {Field::kRate, "0"}, {Field::kYears, "1"}},
     9007199254740992.0},
    {"a tie to the even above",
     Unknown::kFinal,
     {{Field::kPrincipal, "9007199254740995"}, {Field::kRate, "0"}, {Field::kYears, "1"}},
     9007199254740996.0},
    // Half a year at 100 %: the square root of 2, no fraction.
    {"half a period",
     Unknown::kFinal,
     {{Field::kPrincipal, "1"}, {Field::kRate, "100"}, {Field::kYears, "0.5"}},
     1.4142135623730951},
    // 1.5 at 100 %: log2(1.5) years, and 8 exactly 3.
    {"years to half as much again",
     Unknown::kYears,
     {{Field::kPrincipal, "1"}, {Field::kRate, "100"}, {Field::kFinal, "1.5"}},
     0.5849625007211562},
    {"years to eight times",
     Unknown::kYears,
     {{Field::kPrincipal, "1"}, {Field::kRate, "100"}, {Field::kFinal, "8"}},
     3},
    // 12.5 months at 1 % a month, and the double nearest the deposit
    // that pays a loan off over them: no fraction, 60 digits of mpmath.
    {"a loan's deposit over a fraction of a period",
     Unknown::kFinal,
     {{Field::kPrincipal, "-100000"},
      {Field::kDeposit, "8550.295921073286"},
      {Field::kRate, "12"},
      {Field::kYears, "1.0416666666666667"},
      {Field::kPerYear, "12"}},
     7.132357555127297e-12},
};

Plan Read(const Case& c) {
  PlanTexts texts;
  for (const auto& [field, text] : c.texts) texts.fields[static_cast<std::size_t>(field)] = text;
  auto plan = ReadPlan(c.solve, texts);
  EXPECT_TRUE(std::holds_alternative<Plan>(plan)) << c.name;
  return std::get<Plan>(plan);
}

class WideCase : public testing::TestWithParam<Case> {};

TEST_P(WideCase, IsTheDoubleNearestTheExactAnswer) {
  const Case& c = GetParam();
  Plan plan = Read(c);
  std::optional<double> wide = WideAnswer(plan, c.solve);
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(*wide, c.expected);
  if (*wide == 0) {
    EXPECT_FALSE(std::signbit(*wide)) << "never -0";
  }
  // The solver takes it wherever its own bound cannot decide, and the
  // solved plan holds the answer as the double, not as a text.
  Solution solution = Solve(plan, c.solve);
  EXPECT_EQ(solution.value, c.expected);
  EXPECT_FALSE(solution.solved.decimals[static_cast<std::size_t>(FieldOf(c.solve))].known);
}

INSTANTIATE_TEST_SUITE_P(Plans, WideCase, testing::ValuesIn(kCases), CaseName<Case>);

// A plan made of doubles, not texts, is its double-doubles exactly:
// 210·1.21 = 121·(1.1 + 1).
TEST(WideAnswer, TakesAPlanOfDoublesAsItIs) {
  EXPECT_EQ(WideAnswer(Make(210, -121, 10, 2, 0), Unknown::kFinal), 0.0);
}

// Where there is no answer to tell: a deposit over no period, a rate.
TEST(WideAnswer, GivesNothingWhereThereIsNoAnswer) {
  EXPECT_EQ(WideAnswer(Make(100, 0, 10, 0, 110), Unknown::kDeposit), std::nullopt);
  EXPECT_EQ(WideAnswer(Make(100, 0, 10, 1, 110), Unknown::kRate), std::nullopt);
}

}  // namespace
}  // namespace savings::plan
