// Numbers written for a reader, in the command line's and the page's
// answers, tables, CSV and chart alike; and printf into a string.
#pragma once

#include <string>
#include <string_view>

#include "plan/translate.h"

namespace savings::plan {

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
std::string FormatText(const char* format, ...);

// The shortest decimal that reads back as `value` ("0.1", "1e+300");
// nothing for an infinity or a NaN, which no decimal reads back as.
std::string ShortestText(double value);
// The same appended to `text`.
void AppendShortestText(std::string& text, double value);

}  // namespace savings::plan
