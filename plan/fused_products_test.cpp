// Plans solved with the processor's fused multiply-add and again with
// Dekker's split alone give the same bits: the fields read from their texts,
// every kind of solve, the totals and the year table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "plan/fused_products_testing.h"
#include "plan/plan_input.h"
#include "plan/savings_plan.h"

namespace savings::plan {
namespace {

// Everything a plan gives, as bytes: equal bytes are equal bits.
struct Outcome {
  std::string bytes;
  template <typename T>
  void Add(const T& value) {
    // The bytes are taken, not the values compared with ==, so 0.0 and -0.0 count as different and
    // a NaN matches a NaN of the same bits.
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  // Chosen for a Plan over the template, which would take the whole object; only these six figures
  // enter, 6 · sizeof(DoubleDouble) bytes.
  void Add(const Plan& plan) {
    for (DoubleDouble field :
         {plan.final_amount, plan.principal, plan.deposit, plan.rate, plan.years, plan.tax})
      Add(field);
  }
};

// The choice is set before the texts are read, so that reading is compared too, and put back when
// `products` goes out of scope. The bytes grow by stage: none for refused texts, the six fields
// for a plan CheckPlan stops, more once Solve has run.
Outcome Answer(Unknown solve, const PlanTexts& texts, bool fused) {
  FusedProductsSetTo products(fused);
  Outcome outcome;
  std::variant<Plan, PlanInputError> read = ReadPlan(solve, texts);
  if (const Plan* plan = std::get_if<Plan>(&read)) {
    outcome.Add(*plan);
    if (!CheckPlan(*plan, solve)) {
      Solution solution = Solve(*plan, solve);
      // Added on failure too, with the value and the limit, so that a solve that fails one way
      // only shows as a difference.
      outcome.Add(solution.failure.has_value());
      outcome.Add(solution.value);
      outcome.Add(solution.limit);
      for (double rate : solution.rates) outcome.Add(rate);
      if (!solution.failure) {
        outcome.Add(solution.solved);
        Totals totals = Summarize(solution.solved);
        for (double value : {totals.paid_in, totals.interest, totals.periods, totals.whole_periods,
                             totals.effective_rate, totals.period_rate})
          outcome.Add(value);
        // Years of up to 10000 are drawn below; a table of more than 200 rows is left out, while
        // its totals are still compared.
        if (TableRows(solution.solved) <= 200)
          for (const YearRow& row : Table(solution.solved))
            for (double value : {row.year, row.paid_in, row.interest, row.balance})
              outcome.Add(value);
      }
    }
  }
  return outcome;
}

// A decimal amount of 1 to 19 digits, sometimes with two decimals.
std::string Amount(std::mt19937_64& random) {
  // Shifting out 1 to 60 bits leaves 4 to 63, so amounts of every length come up often and the
  // largest, below 2^63, has 19 digits.
  std::uint64_t digits = random() >> (random() % 60 + 1);
  std::string text = std::to_string(digits % 10000000000000000000u);
  if (random() % 3 == 0) text += "." + std::to_string(random() % 100);
  return text;
}

std::string Decimal(std::mt19937_64& random, double low, double high, int places) {
  // The top 53 bits times 2^-53 give a fraction in [0, 1) that a double holds exactly.
  double value = low + (high - low) * static_cast<double>(random() >> 11) * 0x1p-53;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

TEST(FusedProducts, PlansGiveTheSameBitsEitherWay) {
  if (!CanCompareFusedProducts()) GTEST_SKIP() << "this processor has no fused multiply-add";
  const char* per_years[] = {"1", "2", "4", "12", "52", "365", "31536000"};
  const Unknown unknowns[] = {Unknown::kFinal, Unknown::kPrincipal, Unknown::kDeposit,
                              Unknown::kRate, Unknown::kYears};
  // The seed is fixed, so that a plan that differs comes up again on the next run.
  std::mt19937_64 random(20270103);
  int solved = 0, differ = 0;
  for (int t = 0; t < 4000; ++t) {
    std::string texts[7];
    texts[static_cast<int>(Field::kPrincipal)] = Amount(random);
    texts[static_cast<int>(Field::kDeposit)] = (random() % 4 == 0 ? "-" : "") + Amount(random);
    texts[static_cast<int>(Field::kRate)] =
        random() % 6 == 0 ? Decimal(random, 0.0001, 0.01, 6) : Decimal(random, -8, 20, t % 5);
    texts[static_cast<int>(Field::kYears)] =
        random() % 20 == 0 ? Decimal(random, 100, 10000, 0) : Decimal(random, 0.25, 60, t % 3);
    texts[static_cast<int>(Field::kFinal)] = Amount(random);
    texts[static_cast<int>(Field::kPerYear)] = per_years[random() % 7];
    texts[static_cast<int>(Field::kTax)] = random() % 2 ? "0" : "20.315";
    PlanTexts plan;
    for (int field = 0; field < 7; ++field) plan.fields[field] = texts[field];
    plan.begin = random() % 2 == 0;
    Unknown solve = unknowns[t % 5];
    Outcome fused = Answer(solve, plan, true), dekker = Answer(solve, plan, false);
    // More bytes than the six fields means that CheckPlan passed and Solve ran, whether it gave an
    // answer or a failure.
    solved += fused.bytes.size() > 6 * sizeof(DoubleDouble);
    // The && counts a plan only when its bytes differ; all of those are counted, the first ten
    // shown.
    if (fused.bytes != dekker.bytes && ++differ <= 10) {
      std::string shown;
      for (const std::string& text : texts) shown += text + " ";
      ADD_FAILURE() << "solving for " << FieldName(solve) << " from " << shown << "differs";
    }
  }
  EXPECT_EQ(differ, 0);
  // Most plans were solved, not refused: the comparison covered the solves.
  EXPECT_GT(solved, 2000);
}

}  // namespace
}  // namespace savings::plan
