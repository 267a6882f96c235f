// `savings calc`: one calculation of a screen from command-line entries,
// through the screen's own entry rule, formula and result lines, printed as
// text, as a yearly table, or as one JSON object.
#pragma once

#include <cstdio>

#include "cli/options.h"

namespace savings {

// Returns the exit code: 0 a result, 1 a run-time error (its report on
// `err`, or a JSON object on `out`), 2 a refused entry.
int RunCalc(const CalcRequest& request, std::FILE* out, std::FILE* err);

}  // namespace savings
