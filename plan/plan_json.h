// A solved plan as JSON (nlohmann-json): the one writer of it, for
// `savings plan --json` and for the page.
#pragma once

#include <string>
#include <vector>

#include "plan/savings_plan.h"

namespace savings::plan {

// One JSON object as docs/savings-json.schema.json describes it, indented
// by two spaces: "solve", "inputs" (the fields given, as read), then
// "result" {value, all (rates only), deposits, paid_in, balance, interest
// (the totals as plan_totals counts them), periods, whole_periods,
// period_rate, effective_rate} or "error", "message" (English), "hint" (with
// opposite signs) and "limit" (beyond_limit) when there is no answer. Every
// number reads back as the double it was; a figure that no double holds is
// null, and "null_reasons" (last) maps its name to why, in English.
std::string PlanJson(const Plan& plan, Unknown solve, const Solution& solution);

// A field refused: "solve", "error" ("missing_rate", "bad_rate": the
// batch's names), "field" and "message" (English, as the refusal's line).
std::string RefusalJson(Unknown solve, Field field, bool missing, const std::string& message);

// A number as PlanJson writes it ("1331.0", "0.1", null for no number), for
// a caller that shows the JSON's values one by one.
std::string JsonNumber(double value);

}  // namespace savings::plan
