// The page's savings planner, on the C++ side: the form's texts in, as JSON,
// and everything the page shows out, as JSON: the answer in the command
// line's words, the value as `savings plan --json` writes it, a refused
// field and why, the year table, its CSV, the chart and the equivalent
// command line. The plan is read, solved and written by the same code as
// `savings plan`; the page does no arithmetic of its own.
#pragma once

#include <string>

namespace savings {

// `request`: {"solve": "final"|"principal"|"deposit"|"rate"|"years",
// "fields": {"principal": TEXT, "deposit": ..., "rate": ..., "years": ...,
// "final": ..., "per_year": ..., "tax": ...}, "begin": BOOL, "language":
// "ja"|"en"}; a field left out or empty takes the command line's default
// or is missing. The reply's "status" is "answer", "failure" (no answer),
// "refused" (a field's text or value) or "missing" (a field the solve
// needs is empty); see planner.cpp for the rest.
std::string PlannerReply(const std::string& request);

// The same reply less its table, csv and svg, for a key typed: the answer
// alone, with "pictures": whether the plan has a table and a chart (not
// past the years the page shows). The plan is kept for the two below.
std::string PlannerAnswer(const std::string& request);

// {"table": {"head", "rows"}, "svg": TEXT}, as in PlannerReply's answer, of
// the plan the last PlannerAnswer answered; both null where that had no
// pictures (nor an answer).
std::string PlannerPictures();

// That plan's CSV as a JSON string, or null.
std::string PlannerCsv();

}  // namespace savings
