// A solved plan as JSON (nlohmann-json) and its year table as CSV: the one
// writer of each, for `savings plan --json` and `--csv` and for the page.
#pragma once

#include <string>
#include <vector>

#include "plan/savings_plan.h"

namespace savings::plan {

// One JSON object: "solve", "inputs" (the fields given, as read), then
// "result" {value, all (rates only), paid_in, interest, periods,
// whole_periods, period_rate, effective_rate} or "error" and "message"
// (English) when there is no answer. Every number reads back as the double
// it was.
std::string PlanJson(const Plan& plan, Field solve, const Solution& solution);

// The year table as CSV: a header "year,paid_in,interest,balance", then one
// row a year, CRLF-free, numbers in their shortest exact form.
std::string TableCsv(const Plan& solved);
// The same of rows already made by Table.
std::string TableCsv(const std::vector<YearRow>& rows);

}  // namespace savings::plan
