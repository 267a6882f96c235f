// Taking the value from a finished line: leading blanks skipped, the
// double-quote form, or the text up to the first half-width comma with its
// trailing blanks removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace savings {

// The value of a Shift-JIS line, or nullopt when anything but blanks follows
// it (a comma and what comes after, text after a closing quote): such a line
// holds more than one value and is asked for again.
std::optional<std::string> ValueOfLine(std::string_view line);

}  // namespace savings
