// The entry field's value rule, without a screen: from the text an entry
// field takes to the value its variable stores, or the reason it is refused.
//
// The text is what ReadLine returns, a Shift-JIS text item. On a typed line
// the line editor's TakeValue (console/line_value.h) comes first: a line that
// holds more than one value (a comma, text after a closing quote) is asked
// for again before this rule sees anything. A caller holding a raw line runs
// TakeValue, then TakeEntry on the value it returns.
#pragma once

#include <string_view>
#include <variant>

#include "calc/variables.h"
#include "console/single.h"

namespace savings {

enum class EntryRefusal {
  // The text is empty or its first character is not one of the digits 1 to
  // 9: a sign, a point, a 0 or a full-width digit in first place.
  kNotDigitOneToNine,
};

struct Entry {
  Single shown;   // what the echo shows: the rate still in percent as typed
  Single stored;  // what the variable holds: the rate as a fraction
};

// Applies the 1-9 test, then RoundToSingle(ParseNumber(value_text)), then for
// a rate field the division by 100. Raises RunTimeError exactly as
// ParseNumber and RoundToSingle do (13 for a "％" after the number, 6 for a
// value beyond the largest Single).
std::variant<Entry, EntryRefusal> TakeEntry(std::string_view value_text, FieldKind kind);

}  // namespace savings
