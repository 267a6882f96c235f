// One entry given on the command line (--principal TEXT ...), taken exactly
// as the screen's entry field takes a typed line: the text becomes
// Shift-JIS as typed characters do, and calc's EntryOfLine decides. A
// refusal comes back as the one line that explains it, in English, with
// what to type instead.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "calc/entry_rule.h"
#include "cli/locale_text.h"

namespace savings {

struct CommandEntry {
  std::string value_sjis;  // the line's value, as the field variable keeps it
  Entry entry;
};

// "--rate 0.3: an entry must begin with a digit 1 to 9; for 0.3 % type 3E-1".
struct EntryRefused {
  std::string message;
};

// Raises RunTimeError where the screen would (error 13 for "5.5％", error 6
// for a value beyond a Single).
std::variant<CommandEntry, EntryRefused> EntryOfArgument(FieldKind kind, std::string_view text,
                                                         TextEncoding encoding);

}  // namespace savings
