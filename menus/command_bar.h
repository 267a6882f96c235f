// The result command bar under every calculation: a pause, then the two-line
// key guide and the keys that lead on from a result.
#pragma once

#include "calc/screen_state.h"
#include "menus/next_screen.h"

namespace savings {

// Entered once the result of the calculation screen `calc_screen` is drawn;
// returns the next screen: a period menu, the main menu, `calc_screen` again
// or the end (after ResetVariables and ClearScreen).
NextScreen CommandBar(ScreenContext& context, const NextScreen& calc_screen);

}  // namespace savings
