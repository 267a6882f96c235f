// The calculation behind `savings calc`, apart from how it is printed: the
// entries taken in the screen's field order, the screen's formula and result
// rows, the same quantity in binary64 without rounding each step, and the
// yearly rows of the final-amount table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/formulas.h"
#include "cli/command_entry.h"
#include "cli/options.h"
#include "console/run_time_error.h"

namespace savings {

// One row of the final-amount table: the amount the final-amount screen
// shows after `years`, and its gain in whole yen over the row before (the
// first row's over the principal).
struct FinalAmountRow {
  Single years;
  Single amount;
  std::string amount_sjis;  // through "##########,", blanks trimmed
  double gain;
};

struct Calculation {
  Variables vars;
  std::array<std::optional<CommandEntry>, 4> entries;  // by FieldKind, in the screen's order
  Single result;
  Single shown;                    // the result in the units of its line (ShownResult)
  std::vector<std::string> lines;  // Shift-JIS, each from its first column, trailing blanks trimmed
  double exact = 0;
  std::vector<FinalAmountRow> table;
};

// A RunTimeError raised by an entry, the formula or a result line, and the
// entry being taken when it was raised (none for the formula or a line).
struct CalcFailure {
  RunTimeError error;
  std::optional<FieldKind> entry;
};

// Refusals, in the screen's field order: the first one ends the calculation.
// A run-time error ends it too.
using CalcOutcome = std::variant<Calculation, EntryRefused, CalcFailure>;

// The largest number of whole years --table lists.
inline constexpr int kMaxTableYears = 10000;

CalcOutcome Calculate(const CalcRequest& request, TextEncoding encoding);

}  // namespace savings
