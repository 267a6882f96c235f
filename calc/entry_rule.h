// The entry field's rule, without a screen: from a typed line (Shift-JIS) to
// the value its variable stores, or which rule refused it. The calculation
// screens and `savings calc` both take their entries through EntryOfLine.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "calc/variables.h"
#include "console/single.h"

namespace savings {

// The rules in the order they are applied.
enum class EntryRefusal {
  // More bytes than the line editor holds (a typed line never has them).
  kTooLong,
  // The line holds more than one value (a comma, text after a closing
  // quote): the screen asks again below it.
  kMoreThanOneValue,
  // The value is empty or its first character is not one of the digits 1 to
  // 9: a sign, a point, a 0 or a full-width digit in first place. The screen
  // asks again in the field.
  kNotDigitOneToNine,
};

struct Entry {
  Single shown;   // what the echo shows: the rate still in percent as typed
  Single stored;  // what the variable holds: the rate as a fraction
  double exact;   // the value before rounding to a Single, the rate as a fraction
};

// Applies the 1-9 test to the value of a line, then
// RoundToSingle(ParseNumber(value_text)), then for a rate field the division
// by 100. Raises RunTimeError exactly as ParseNumber and RoundToSingle do (13
// for a "％" after the number, 6 for a value beyond the largest Single).
std::variant<Entry, EntryRefusal> EntryOfValue(std::string_view value_text, FieldKind kind);

// An accepted line: the value taken from it, which the field's text variable
// keeps, and the entry.
struct TypedEntry {
  std::string value_text;
  Entry entry;
};

// A refused line: the rule, and for the 1-9 rule the value it refused (so
// that a caller explaining the refusal need not take it again); empty for
// the other rules, which refuse the line before it has one value.
struct LineRefusal {
  EntryRefusal rule;
  std::string value_text;
};

// A whole typed line: the line editor's capacity, then ValueOfLine
// (console/line_value.h), then EntryOfValue. Raises as EntryOfValue does.
std::variant<TypedEntry, LineRefusal> EntryOfLine(std::string_view line, FieldKind kind);

}  // namespace savings
