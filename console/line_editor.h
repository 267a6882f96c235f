// ReadLine: the line editor that takes one entry at the cursor, echoes it
// through PutText's rules and returns its value.
#pragma once

#include <string>

#include "console/console.h"

namespace savings {

// Edits one line from the cursor until RETURN and returns the value taken from
// it (leading and trailing blanks removed, the double-quote form, refusal and
// re-entry of a line with more than one item). CTRL+C throws UserBreak; the
// end of redirected input raises RunTimeError 62.
std::string ReadLine(Console& console);

}  // namespace savings
