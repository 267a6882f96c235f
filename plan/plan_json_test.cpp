// The JSON of a solved plan, read back.
#include "plan/plan_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace savings::plan {
namespace {

TEST(PlanJson, ValueReadsBackAndFailuresHaveTheirMessage) {
  Plan plan;
  plan.deposit = 1000;
  plan.years = 30;
  plan.per_year = 12;
  plan.final_amount = 1000000;
  Solution solution = Solve(plan, Unknown::kRate);
  auto json = nlohmann::json::parse(PlanJson(plan, Unknown::kRate, solution));
  EXPECT_EQ(json["solve"], "rate");
  EXPECT_FALSE(json["inputs"].contains("rate"));
  EXPECT_EQ(json["inputs"]["per_year"], 12);
  EXPECT_EQ(json["result"]["value"].get<double>(), solution.value);
  EXPECT_EQ(json["result"]["all"].size(), 1u);
  plan.deposit = 0;
  plan.principal = 0;
  auto failed = nlohmann::json::parse(PlanJson(plan, Unknown::kRate, Solve(plan, Unknown::kRate)));
  EXPECT_EQ(failed["error"], "no_rate");
  EXPECT_EQ(failed["message"], "No rate gives this final amount.");
  EXPECT_FALSE(failed.contains("result"));
}

// 1 % a period, 100,000 periods a year: (1.01)^100000 = e^995.0, beyond
// the largest double (e^709.78), for 0.01 years (1,000 periods), whose
// balance 1.01^1000 = 20,959.16 is a double.
TEST(PlanJson, AFigureBeyondTheDoublesIsNullWithItsReason) {
  Plan plan{.principal = 1, .rate = 100000, .years = 0.01, .per_year = 100000};
  std::string text = PlanJson(plan, Unknown::kFinal, Solve(plan, Unknown::kFinal));
  auto json = nlohmann::ordered_json::parse(text);
  EXPECT_EQ(json["result"]["effective_rate"], nullptr);
  // The reasons last.
  EXPECT_EQ(json["result"].back(),
            nlohmann::ordered_json({{"effective_rate", "more than the largest double"}}))
      << text;
  const auto& result = json["result"];
  EXPECT_NEAR(result["value"].get<double>(), 20959.155637813, 1e-6);
  for (const char* name : {"value", "paid_in", "interest", "periods", "period_rate"})
    EXPECT_TRUE(result[name].is_number()) << name;
  // With every figure a double, no reasons.
  plan.years = 0.001;
  plan.per_year = 1000;
  json =
      nlohmann::ordered_json::parse(PlanJson(plan, Unknown::kFinal, Solve(plan, Unknown::kFinal)));
  EXPECT_FALSE(json["result"].contains("null_reasons"));
}

}  // namespace
}  // namespace savings::plan
