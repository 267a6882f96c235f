// The closed formula of each quantity in binary64, without the screens'
// rounding of every step to a Single: what `savings calc --json` gives as
// the value the screen's digits approximate. Never used by the screens.
#pragma once

#include "calc/variables.h"

namespace savings {

// The quantity `what` from unrounded entries (the rate a yearly fraction,
// 0.05 for 5 %), in the units the screen's variable holds it: the Rate
// screens leave the rate per compounding period, the half-yearly Years
// screen half-years.
double ExactValue(SolveFor what, CompoundingPeriod period, double principal, double rate,
                  double years, double final_amount);

}  // namespace savings
