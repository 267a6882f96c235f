// The words of a solved plan for a saver to read, in the catalogue's
// language: the answer, the totals, and the year table.
#pragma once

#include <cstdio>

#include "plan/savings_plan.h"

namespace savings {

// The answer (or why there is none) and the totals paid in and earned.
void PrintPlanAnswer(plan::Field solve, const plan::Solution& solution, std::FILE* out);

// One row a year: year, paid in, interest, balance, in aligned columns.
void PrintPlanTable(const plan::Plan& solved, std::FILE* out);

}  // namespace savings
