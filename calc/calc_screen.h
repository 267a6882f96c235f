// CalcScreen: one of the twelve calculation screens, from its frame to its
// drawn result. The command bar that follows is the caller's next step.
#pragma once

#include "calc/screen_state.h"
#include "calc/variables.h"

namespace savings {

// Clears the screen, draws the frame and titles, takes the three entries,
// computes the screen's quantity and writes the result block with its rules.
void CalcScreen(ScreenContext& context, CompoundingPeriod period, SolveFor solve_for);

}  // namespace savings
