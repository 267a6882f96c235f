// The texts of a savings plan: what a user types for each field read into
// the numbers of savings_plan.h (a decimal of up to 19 digits to within
// 2^-104 of itself, a double-double whose hi is the double nearest it), and the names and words the
// command line and the page share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "plan/savings_plan.h"
#include "plan/translate.h"

namespace savings::plan {

// Why a text was refused: what to type instead, English (a msgid).
struct TextRefusal {
  const char* hint;
};

// `text` without the spaces and tabs around it.
std::string_view Trim(std::string_view text);

// A plain decimal: an optional sign, digits with an optional point, commas
// between groups of three digits ("1,000,000"), blanks around it; "%" after
// a rate or a tax, "円" after an amount. No exponent, nothing else. What an
// input method types in full width is taken as its plain form: "３００００",
// "０．３％", "－１，０００", blanks of U+3000 around. A value beyond 10^±44
// times its digits is read to the double nearest it.
struct ExactNumber {
  DoubleDouble value;
};
std::variant<ExactNumber, TextRefusal> ReadExactNumber(std::string_view typed, Field field);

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

// The field's name as the command line's options and the batch's columns
// spell it: "final", "principal", "deposit", "rate", "years", "per_year",
// "tax".
const char* FieldName(Field field);
std::optional<Field> FieldOfName(std::string_view name);

// A failure's name in JSON and batch output: "stays_put", "below_start",
// "above_falling", "beyond_limit", "no_rate", "every_rate", "no_periods",
// "out_of_range".
const char* FailureName(Failure failure);

// A whole number of yen with a comma every three digits ("-1,234,568"),
// rounded to the nearest yen, halves to even. `amount` is finite.
std::string YenText(double amount);

// Up to ten significant digits, no trailing zeros ("%.10g"); −0 as 0.
// `value` is finite.
std::string TenDigits(double value);

// The words for a figure that no double holds, in the language of
// `translate`: an infinity is "more than 1.797693135e+308" (or "less than
// -1.797693135e+308"), a NaN (what is left of two infinities) "beyond the
// range of a double".
std::string BeyondDoubleText(double value, Translate translate);
// YenText and TenDigits of a figure that may be beyond any double: the
// words of BeyondDoubleText then.
std::string YenWords(double amount, Translate translate);
std::string TenDigitWords(double value, Translate translate);

// Whether `translated` may be used as a printf format where `english` is:
// both have the same conversions ("%s", "%.2f", "%d"...) in the same order,
// "%%" aside. A catalogue's text is checked so before it is used as one,
// the English used instead when it fails.
bool SameConversions(std::string_view english, std::string_view translated);

// printf into a string; the format is often a catalogue's text.
template <typename... Args>
std::string FormatText(const char* format, Args... args) {
  int length = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

// The shortest decimal that reads back as `value` ("0.1", "1e+300");
// nothing for an infinity or a NaN, which no decimal reads back as.
std::string ShortestText(double value);
// The same appended to `text`.
void AppendShortestText(std::string& text, double value);

}  // namespace savings::plan
