// JSON keys in the order they are set, so that the output reads like the
// command that made it.
#include "plan/plan_json.h"

#include <nlohmann/json.hpp>

#include "plan/plan_text.h"

namespace savings::plan {

namespace {

using json = nlohmann::ordered_json;

double Rounded(long double value) { return static_cast<double>(value); }

json Inputs(const Plan& plan, Field solve) {
  json inputs = json::object();
  const std::pair<Field, long double> fields[] = {{Field::kPrincipal, plan.principal},
                                                  {Field::kDeposit, plan.deposit},
                                                  {Field::kRate, plan.rate},
                                                  {Field::kYears, plan.years},
                                                  {Field::kFinal, plan.final_amount}};
  for (const auto& [field, value] : fields)
    if (field != solve) inputs[FieldName(field)] = Rounded(value);
  inputs["per_year"] = plan.per_year;
  inputs["begin"] = plan.begin;
  inputs["tax"] = Rounded(plan.tax);
  return inputs;
}

}  // namespace

std::string PlanJson(const Plan& plan, Field solve, const Solution& solution) {
  json object;
  object["solve"] = FieldName(solve);
  object["inputs"] = Inputs(plan, solve);
  if (solution.failure) {
    object["error"] = FailureName(*solution.failure);
    object["message"] = FailureText(*solution.failure);
    if (*solution.failure == Failure::kBeyondLimit) object["limit"] = solution.limit;
    return object.dump();
  }
  Totals totals = Summarize(solution.solved);
  json result;
  result["value"] = solution.value;
  if (solve == Field::kRate) result["all"] = solution.rates;
  result["paid_in"] = totals.paid_in;
  result["interest"] = totals.interest;
  result["periods"] = totals.periods;
  result["whole_periods"] = totals.whole_periods;
  result["period_rate"] = totals.period_rate;
  result["effective_rate"] = totals.effective_rate;
  object["result"] = result;
  return object.dump();
}

}  // namespace savings::plan
