// What every screen works on, the menus' and the calculation screens' alike:
// the console and the program's variables.
#pragma once

#include "calc/variables.h"
#include "console/console.h"

namespace savings {

struct Program {
  Console& console;
  Variables vars;
};

// Every numeric variable to 0, every text to empty.
inline void ResetVariables(Program& program) { ResetVariables(program.vars); }

}  // namespace savings
