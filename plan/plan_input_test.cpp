// A plan read into one already in use is the plan read afresh, field for
// field and bit for bit, and refused the same way: the batch reads every
// row into the plan of the row before.
#include "plan/plan_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace savings::plan {
namespace {

struct Case {
  Unknown solve;
  std::vector<std::pair<Field, const char*>> texts;
  bool begin = false;
};

PlanTexts TextsOf(const Case& c) {
  PlanTexts texts;
  for (const auto& [field, text] : c.texts) texts.fields[static_cast<std::size_t>(field)] = text;
  texts.begin = c.begin;
  return texts;
}

bool SameBits(DoubleDouble a, DoubleDouble b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameDecimal(const ExactDecimal& a, const ExactDecimal& b) {
  return a.high == b.high && a.low == b.low && a.exponent == b.exponent &&
         a.low_digits == b.low_digits && a.negative == b.negative && a.known == b.known;
}

// Every field of `plan` set and every decimal known, none of them a default.
Plan PlanInUse() {
  PlanTexts texts;
  const std::pair<Field, const char*> all[] = {
      {Field::kFinal, "-123.456"}, {Field::kPrincipal, "0.001"}, {Field::kDeposit, "-9,999"},
      {Field::kRate, "-0.5"},      {Field::kYears, "0.25"},      {Field::kPerYear, "365"},
      {Field::kTax, "99.9"}};
  for (const auto& [field, text] : all) texts.fields[static_cast<std::size_t>(field)] = text;
  texts.begin = true;
  Plan plan;
  EXPECT_FALSE(ReadPlan(Unknown::kRate, texts, plan).has_value());
  // Even the field solved for, which no reading gives a text.
  plan.rate = DoubleDouble(7, 0x1p-60);
  plan.decimals[static_cast<std::size_t>(Field::kRate)] = {5, 6, 7, 8, true, true};
  plan.decimals[static_cast<std::size_t>(Field::kPerYear)] = {1, 2, 3, 4, true, true};
  return plan;
}

const Case kCases[] = {
    {Unknown::kFinal, {{Field::kRate, "2.5"}, {Field::kYears, "20"}}},
    {Unknown::kFinal,
     {{Field::kPrincipal, "1000000"},
      {Field::kDeposit, "30000"},
      {Field::kRate, "2.5"},
      {Field::kYears, "20"},
      {Field::kPerYear, "12"},
      {Field::kTax, "20.315"}},
     true},
    // The text of the field solved for is not read, even when it is no
    // number.
    {Unknown::kFinal,
     {{Field::kFinal, "what"},
      {Field::kPrincipal, "1"},
      {Field::kRate, "1"},
      {Field::kYears, "1"}}},
    {Unknown::kPrincipal,
     {{Field::kFinal, "２，０００円"}, {Field::kRate, " 3% "}, {Field::kYears, "10"}}},
    {Unknown::kDeposit,
     {{Field::kFinal, "1e0"}, {Field::kRate, "3"}, {Field::kYears, "10"}}},    // refused: final
    {Unknown::kRate, {{Field::kFinal, "2000"}, {Field::kPrincipal, "1000"}}},  // missing: years
    {Unknown::kYears,
     {{Field::kFinal, "2000"}, {Field::kPrincipal, "1000"}, {Field::kRate, "-100"}}},
    {Unknown::kYears,
     {{Field::kFinal, "2000"},
      {Field::kPrincipal, "1000"},
      {Field::kRate, "5"},
      {Field::kPerYear, "0"}}},  // refused: per_year
    {Unknown::kFinal,
     {{Field::kPrincipal, "12345678901234567890123.5"},
      {Field::kRate, "0.000000000000000000000000000000000000000000000001"},
      {Field::kYears, "1"}}},
};

TEST(PlanInput, AReadIntoAPlanInUseIsTheReadAfresh) {
  for (const Case& c : kCases) {
    PlanTexts texts = TextsOf(c);
    auto fresh = ReadPlan(c.solve, texts);
    Plan used = PlanInUse();
    std::optional<PlanInputError> error = ReadPlan(c.solve, texts, used);
    std::string name = std::string(FieldName(c.solve)) + " from " + std::to_string(c.texts.size()) +
                       " texts, the first " + c.texts.front().second;
    ASSERT_EQ(error.has_value(), std::holds_alternative<PlanInputError>(fresh)) << name;
    if (error) {
      const auto& expected = std::get<PlanInputError>(fresh);
      EXPECT_EQ(error->field, expected.field) << name;
      EXPECT_EQ(error->missing, expected.missing) << name;
      EXPECT_EQ(error->hint, expected.hint) << name;
      continue;
    }
    const Plan& plan = std::get<Plan>(fresh);
    EXPECT_TRUE(SameBits(used.final_amount, plan.final_amount)) << name;
    EXPECT_TRUE(SameBits(used.principal, plan.principal)) << name;
    EXPECT_TRUE(SameBits(used.deposit, plan.deposit)) << name;
    EXPECT_TRUE(SameBits(used.rate, plan.rate)) << name;
    EXPECT_TRUE(SameBits(used.years, plan.years)) << name;
    EXPECT_TRUE(SameBits(used.tax, plan.tax)) << name;
    EXPECT_EQ(used.per_year, plan.per_year) << name;
    EXPECT_EQ(used.begin, plan.begin) << name;
    for (std::size_t f = 0; f < plan.decimals.size(); ++f)
      EXPECT_TRUE(SameDecimal(used.decimals[f], plan.decimals[f])) << name << ", decimal " << f;
  }
}

}  // namespace
}  // namespace savings::plan
