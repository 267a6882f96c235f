// The main menu and the three compounding-period menus.
#pragma once

#include "menus/screen.h"

namespace savings {

NextScreen MainMenu(Program& program);
NextScreen PeriodMenu(Program& program, CompoundingPeriod period);

}  // namespace savings
