// The main menu and the three compounding-period menus.
#pragma once

#include "calc/screen_state.h"
#include "calc/variables.h"
#include "menus/next_screen.h"

namespace savings {

NextScreen MainMenu(ScreenContext& context);
NextScreen PeriodMenu(ScreenContext& context, CompoundingPeriod period);

}  // namespace savings
