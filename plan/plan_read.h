// What a user types for a plan's fields, read into the numbers of
// savings_plan.h (a decimal of up to 19 digits to within 2^-104 of itself, a
// double-double whose hi is the double nearest it): the same reading for the
// command line, its batch and the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "plan/savings_plan.h"

namespace savings::plan {

// Why a text was refused: what to type instead, English (a msgid).
struct TextRefusal {
  const char* hint;
};

// `text` without the spaces and tabs around it. Inline: the batch trims
// every cell of every row.
inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A plain decimal: an optional sign, digits with an optional point, commas
// between groups of three digits ("1,000,000"), blanks around it; "%" after
// a rate or a tax, "円" after an amount. No exponent, nothing else. What an
// input method types in full width is taken as its plain form: "３００００",
// "０．３％", "－１，０００", blanks of U+3000 around. A value beyond 10^±44
// times its digits is read to the double nearest it. `decimal` is the text's
// value exactly (not known beyond 38 significant digits).
struct ExactNumber {
  DoubleDouble value;
  ExactDecimal decimal;
};
std::variant<ExactNumber, TextRefusal> ReadExactNumber(std::string_view typed, Field field);
// The same read into a plan's own `value` and `decimal`, for a caller that
// reads many (the batch): nullptr when the text is read, both then written
// whole; else the refusal's hint, both left as they were. (A pointer, not
// an optional refusal: that one came back through memory in two widths,
// and its load waited for the stores.)
const char* ReadExactNumber(std::string_view typed, Field field, DoubleDouble& value,
                            ExactDecimal& decimal);

// The reader's arithmetic, for a writer that checks what its digits read
// back as: a 64-bit integer as a double-double, exactly; digits·10^exponent
// for |exponent| <= 44, whose powers of ten are exact double-doubles, to
// within a few units of 2^-106.
DoubleDouble ExactInteger(std::uint64_t value);
DoubleDouble TimesPowerOfTen(DoubleDouble digits, int exponent);

// A whole number of periods a year from 1 to 4,294,967,295, commas allowed,
// full-width digits as plain ones.
std::variant<std::uint32_t, TextRefusal> ReadPerYear(std::string_view typed);

// Deposits at the start of each period: "1", "true", "yes" or "begin"; at
// the end: "0", "false", "no" or "end".
std::optional<bool> ReadBegin(std::string_view typed);

}  // namespace savings::plan
