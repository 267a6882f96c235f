// ParseNumber: typed text to a double, as the entry fields read it.
#pragma once

#include <string_view>

namespace savings {

// The numeric value at the start of a Shift-JIS text (decimal form with
// exponent letters E and D and type marks, or the "&" forms). Raises
// RunTimeError 2, 6 or 13 as the text demands. Callers store the result with
// RoundToSingle at once.
double ParseNumber(std::string_view text);

}  // namespace savings
