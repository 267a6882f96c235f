// JSON keys in the order they are set, so that the output reads like the
// command that made it.
#include "plan/plan_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "plan/plan_totals.h"
#include "plan/savings_plan.h"

namespace savings::plan {

namespace {

using json = nlohmann::ordered_json;

double Rounded(DoubleDouble value) { return Nearest(value); }

// Two spaces of indent, as savings calc --json writes; a text from a
// command line may hold bytes that are no UTF-8.
std::string Dump(const json& object) {
  return object.dump(2, ' ', false, json::error_handler_t::replace);
}

// Figures set as numbers, or as null where no double holds one, its reason
// then kept for "null_reasons" at the end.
class Figures {
 public:
  explicit Figures(json& object) : object_(object) {}
  void Set(const char* name, double value) {
    if (std::isfinite(value)) {
      object_[name] = value;
      return;
    }
    object_[name] = nullptr;
    reasons_[name] = std::isnan(value) ? "beyond the range of a double, either way"
                     : value > 0       ? "more than the largest double"
                                       : "less than the most negative double";
  }
  // Adds "null_reasons" when a figure was null.
  void Close() {
    if (!reasons_.empty()) object_["null_reasons"] = reasons_;
  }

 private:
  json& object_;
  json reasons_ = json::object();
};

json Inputs(const Plan& plan, Unknown solve) {
  json inputs = json::object();
  const std::pair<Field, DoubleDouble> fields[] = {{Field::kPrincipal, plan.principal},
                                                   {Field::kDeposit, plan.deposit},
                                                   {Field::kRate, plan.rate},
                                                   {Field::kYears, plan.years},
                                                   {Field::kFinal, plan.final_amount}};
  for (const auto& [field, value] : fields)
    if (field != FieldOf(solve)) inputs[FieldName(field)] = Rounded(value);
  inputs["per_year"] = plan.per_year;
  inputs["begin"] = plan.begin;
  inputs["tax"] = Rounded(plan.tax);
  return inputs;
}

}  // namespace

std::string PlanJson(const Plan& plan, Unknown solve, const Solution& solution) {
  json object;
  object["solve"] = FieldName(solve);
  object["inputs"] = Inputs(plan, solve);
  if (solution.failure) {
    object["error"] = FailureName(*solution.failure);
    object["message"] = FailureText(*solution.failure);
    if (const char* hint = SignHint(solve, solution)) object["hint"] = hint;
    if (*solution.failure == Failure::kBeyondLimit) {
      Figures figures(object);
      figures.Set("limit", solution.limit);
      figures.Close();
    }
    return Dump(object);
  }
  Totals totals = Summarize(solution.solved);
  AnswerTotals counted = TotalsOf(solve, solution);
  json result;
  Figures figures(result);
  figures.Set("value", solution.value);
  if (solve == Unknown::kRate) result["all"] = solution.rates;  // never beyond a double
  figures.Set("deposits", counted.deposits);
  figures.Set("paid_in", counted.paid_in);
  figures.Set("balance", counted.balance);
  figures.Set("interest", counted.interest);
  figures.Set("periods", totals.periods);
  figures.Set("whole_periods", totals.whole_periods);
  figures.Set("period_rate", totals.period_rate);
  figures.Set("effective_rate", totals.effective_rate);
  figures.Close();
  object["result"] = result;
  return Dump(object);
}

std::string RefusalJson(Unknown solve, Field field, bool missing, const std::string& message) {
  json object;
  object["solve"] = FieldName(solve);
  object["error"] = std::string(missing ? "missing_" : "bad_") + FieldName(field);
  object["field"] = FieldName(field);
  object["message"] = message;
  return Dump(object);
}

std::string JsonNumber(double value) { return json(value).dump(); }

}  // namespace savings::plan
