// Typed text (the input method's results, in the window, the browser and the
// terminal alike) as the Shift-JIS bytes it stands for; characters without a
// Shift-JIS form are refused, and the front-end rings the bell for each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace savings {

// The Shift-JIS bytes of one typed character (one or two), or nullopt when it
// has no Shift-JIS form.
std::optional<std::string> TypedCharacter(char32_t code_point);

struct TypedText {
  std::string sjis;  // the accepted characters, one key per byte
  int refused = 0;   // characters without a Shift-JIS form, or broken UTF-8
};

TypedText TextToSjis(std::string_view utf8);

}  // namespace savings
