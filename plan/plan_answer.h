// The words of a solved plan for a saver to read, through the caller's
// translator: the answer, the totals, and the year table. Values, not
// printing: each caller lays the lines and cells out its own way.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "plan/savings_plan.h"
#include "plan/translate.h"

namespace savings::plan {

// The answer (or why there is none) and the totals paid in and earned, a
// line each, without line ends.
std::vector<std::string> AnswerLines(Field solve, const Solution& solution, Translate translate);

// The year table's cells: the headings (year, paid in, interest, balance),
// then one row for each of `rows`.
using TableRowCells = std::array<std::string, 4>;
std::vector<TableRowCells> TableCells(const std::vector<YearRow>& rows, Translate translate);

// The cells as lines of aligned columns, right-aligned, two spaces apart;
// a UTF-8 character of three bytes or more counts two columns.
std::vector<std::string> TableLines(const std::vector<TableRowCells>& cells);

}  // namespace savings::plan
