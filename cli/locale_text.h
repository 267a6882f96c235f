// Texts between the command line and the program: arguments come in the
// locale's encoding and become Shift-JIS as typed characters do; the
// program's Shift-JIS texts go out in UTF-8, or Shift-JIS under a Shift-JIS
// locale.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "console/locale_encoding.h"

namespace savings {

// Why an argument has no Shift-JIS form, in a few words.
struct Untypable {
  std::string reason;
};

// The Shift-JIS bytes of an argument, or why it cannot be typed: invalid
// UTF-8, or a character that Shift-JIS lacks (the screen refuses such a key).
std::variant<std::string, Untypable> ArgumentToSjis(std::string_view text, TextEncoding encoding);

// A Shift-JIS text in the output encoding.
std::string SjisToOutput(std::string_view sjis, TextEncoding encoding);

// Removes trailing half-width spaces; TrimBlanks leading ones as well. A
// Shift-JIS trail byte is never a space, so both work on Shift-JIS too.
std::string_view TrimTrailingBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

}  // namespace savings
