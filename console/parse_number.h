// ParseNumber, typed text to a double, and the small text services on which
// the key dispatch and the entry checks rest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace savings {

// The numeric value at the start of a Shift-JIS text (decimal form with
// exponent letters E and D and type marks, or the "&" forms). Raises
// RunTimeError 2, 6 or 13 as the text demands. Callers store the result with
// RoundToSingle at once.
double ParseNumber(std::string_view text);

// The code of the first character: its byte, or the JIS character number of
// a two-byte character. RunTimeError 5 for an empty text or a bad trail byte.
std::uint16_t CharCode(std::string_view text);

// Uppercase hexadecimal without leading zeros; "0" for 0.
std::string HexText(std::uint32_t value);

// The first n bytes (the whole text when shorter); RunTimeError 5 for n < 0.
std::string LeftBytes(std::string_view text, int n);

// Same length and same bytes.
bool TextEqual(std::string_view a, std::string_view b);

}  // namespace savings
