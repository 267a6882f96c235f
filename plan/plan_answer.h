// The words of a solved plan for a saver to read, through the caller's
// translator: the answer, the totals, and the year table. Values, not
// printing: each caller lays the lines and cells out its own way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plan/savings_plan.h"
#include "plan/translate.h"

namespace savings::plan {

// The deposit named by its period: "Deposit each month", "Deposit each
// year", "Deposit each half-year", "Deposit 52 times a year"; the one name
// of the command line's answer and of the page's form.
std::string DepositName(std::uint32_t per_year, Translate translate);

// The answer (or why there is none) and the totals paid in and earned, a
// line each, without line ends: the totals as plan_totals counts them, a
// years answer as the time of the whole periods needed with the exact time
// beside it.
std::vector<std::string> AnswerLines(Unknown solve, const Solution& solution, Translate translate);

// The year table's cells: the headings (year, paid in, interest, balance),
// then one row for each of `rows`.
using TableRowCells = std::array<std::string, 4>;
std::vector<TableRowCells> TableCells(const std::vector<YearRow>& rows, Translate translate);

// The cells as lines of aligned columns, right-aligned, two spaces apart;
// a UTF-8 character of three bytes or more counts two columns.
std::vector<std::string> TableLines(const std::vector<TableRowCells>& cells);

}  // namespace savings::plan
