// EntryOfLine and EntryOfValue: the line's capacity and value, the first
// character test, the conversion and the rate's scaling.
#include "calc/entry_rule.h"

#include <optional>

#include "calc/formulas.h"
#include "console/line_buffer.h"
#include "console/line_value.h"
#include "console/parse_number.h"

namespace savings {

namespace {

// Only a text that begins with a digit 1 to 9 is taken: no sign, no point,
// no leading zero, no full-width digit.
bool IsAccepted(std::string_view text) {
  return !text.empty() && text.front() >= '1' && text.front() <= '9';
}

}  // namespace

std::variant<Entry, EntryRefusal> EntryOfValue(std::string_view value_text, FieldKind kind) {
  if (!IsAccepted(value_text)) return EntryRefusal::kNotDigitOneToNine;
  const double parsed = ParseNumber(value_text);
  Single shown = RoundToSingle(parsed);
  // Typed in percent, held as a fraction.
  const bool rate = kind == FieldKind::kRate;
  Single stored = rate ? shown / kHundred : shown;
  return Entry{shown, stored, rate ? parsed / 100 : parsed};
}

std::variant<TypedEntry, LineRefusal> EntryOfLine(std::string_view line, FieldKind kind) {
  if (line.size() > LineBuffer::kCapacity) return LineRefusal{EntryRefusal::kTooLong, ""};
  std::optional<std::string> value = ValueOfLine(line);
  if (!value) return LineRefusal{EntryRefusal::kMoreThanOneValue, ""};
  std::variant<Entry, EntryRefusal> taken = EntryOfValue(*value, kind);
  if (const auto* refusal = std::get_if<EntryRefusal>(&taken))
    return LineRefusal{*refusal, std::move(*value)};
  return TypedEntry{std::move(*value), std::get<Entry>(taken)};
}

}  // namespace savings
