// Start-up, the loop that jumps from screen to screen, and the one place
// where the three ends (orderly, error, break) put the console back.
#pragma once

#include "console/console.h"

namespace savings {

// Runs the program on `console` from start-up to its end; returns the exit
// code, which is always 0.
int RunProgram(Console& console);

}  // namespace savings
