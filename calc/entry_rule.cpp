// TakeEntry: the first character test, the conversion and the rate's scaling.
#include "calc/entry_rule.h"

#include "calc/formulas.h"
#include "console/parse_number.h"

namespace savings {

namespace {

// Only a text that begins with a digit 1 to 9 is taken: no sign, no point,
// no leading zero, no full-width digit.
bool IsAccepted(std::string_view text) {
  return !text.empty() && text.front() >= '1' && text.front() <= '9';
}

}  // namespace

std::variant<Entry, EntryRefusal> TakeEntry(std::string_view value_text, FieldKind kind) {
  if (!IsAccepted(value_text)) return EntryRefusal::kNotDigitOneToNine;
  Single shown = RoundToSingle(ParseNumber(value_text));
  // Typed in percent, held as a fraction.
  Single stored = kind == FieldKind::kRate ? shown / kHundred : shown;
  return Entry{shown, stored};
}

}  // namespace savings
