// ReadLine: the line editor that takes one entry at the cursor, echoes it
// through PutText's rules and returns its value.
#pragma once

#include <string>

#include "console/console.h"

namespace savings {

// Edits one line from the cursor until RETURN and returns the whole line as
// typed; the cursor then goes to column 1 of the row below the edit
// position. CTRL+C throws UserBreak; the end of redirected input raises
// RunTimeError 62.
std::string EditLine(Console& console);

// After a line that holds more than one value: the message on its own row,
// and the cursor at column 1 of the row after it for the new entry.
void AskAgain(Console& console);

// EditLine until a line's value can be taken (ValueOfLine, line_value.h),
// with AskAgain after each line that holds more than one; returns the value
// (leading and trailing blanks removed, the double-quote form).
std::string ReadLine(Console& console);

}  // namespace savings
