// The window's typed text (SDL's UTF-8 text events, the input method's results
// among them) as the Shift-JIS bytes it stands for; characters without a
// Shift-JIS form are refused, and the window rings the bell for each.
#pragma once

#include <string>
#include <string_view>

namespace savings {

struct TypedText {
  std::string sjis;  // the accepted characters, one key per byte
  int refused = 0;   // characters without a Shift-JIS form, or broken UTF-8
};

TypedText TextToSjis(std::string_view utf8);

}  // namespace savings
