// The words of a solved plan for a saver to read, in the catalogue's
// language: the answer, the totals, and the year table.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "plan/savings_plan.h"

namespace savings {

// The answer (or why there is none) and the totals paid in and earned.
void PrintPlanAnswer(plan::Field solve, const plan::Solution& solution, std::FILE* out);

// The year table's cells: the headings (year, paid in, interest, balance),
// then one row for each of `rows`, as PrintPlanTable shows them.
std::vector<std::array<std::string, 4>> PlanTableCells(const std::vector<plan::YearRow>& rows);

// One row a year: year, paid in, interest, balance, in aligned columns.
void PrintPlanTable(const plan::Plan& solved, std::FILE* out);

}  // namespace savings
