// `savings plan`: one savings plan solved for one quantity and printed as
// words, JSON, a year table or CSV; or with --batch, CSV scenarios from
// standard input solved row by row.
#pragma once

#include <cstdio>

namespace savings {

// argv[0] is "plan". Returns the exit code: 0 an answer, 1 no answer (or a
// batch row without one, or output that failed), 2 a refused option.
int RunPlan(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace savings
