// ScreenContext: what every screen works on, the menus' and the calculation
// screens' alike: the console and the program's variables.
#pragma once

#include "calc/variables.h"
#include "console/console.h"

namespace savings {

struct ScreenContext {
  Console& console;
  Variables vars;
};

}  // namespace savings
