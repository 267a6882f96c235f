// The result lines of a calculation as text, without a console: each line's
// position and its pieces (texts, numbers through pictures, numbers in free
// format) in order, as the result block writes them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "calc/variables.h"

namespace savings {

struct ResultRow {
  int row;
  int column;
  std::string sjis;  // Shift-JIS, as the screen writes it
};

// The result lines of the quantity `solve_for` on the `period` screen, from
// the values in `vars`, in the order the screen writes them. Raises
// RunTimeError as the shown values' arithmetic does (Rate times 1200 can
// overflow).
std::vector<ResultRow> ResultRows(SolveFor solve_for, CompoundingPeriod period,
                                  const Variables& vars);

// The computed quantity in the units its result line shows it, computed as
// the line does: yen, the rate in percent a year (the variable keeps it per
// period, as a fraction), years (the half-yearly screen keeps half-years).
// Raises RunTimeError as that arithmetic does.
Single ShownResult(SolveFor solve_for, CompoundingPeriod period, const Variables& vars);

// One piece of a result line as text.
struct ResultPiece {
  bool ends_line;  // the last piece: the newline ending follows it
  std::string sjis;
};

// The same lines piece by piece. `start_line` receives each line's position
// before any of its pieces is computed, and each piece is computed just
// before `put` receives it. A value whose arithmetic faults raises before its
// own piece, after the pieces ahead of it were delivered: the screen moves
// the cursor and writes each as it comes, so those stay on the screen under
// the error report, with the cursor where the faulting line began.
void ForEachResultPiece(SolveFor solve_for, CompoundingPeriod period, const Variables& vars,
                        const std::function<void(int row, int column)>& start_line,
                        const std::function<void(const ResultPiece&)>& put);

}  // namespace savings
