// The text screen read back as UTF-8: a row, a stretch of a row, and the
// whole screen as the front-ends copy it. Whatever shows the screen's text
// outside the picture (a replay's output, a page's text for screen readers,
// a copy to the clipboard, the tests) reads it here.
#pragma once

#include <string>

#include "console/text_screen.h"

namespace savings {

// Columns `first` to `last` of a row as UTF-8; a full-width character counts
// its two columns and is shown once. A right half cut at `first` shows as "?".
std::string RowText(const TextScreen& text, int row, int first = 1, int last = kColumns);

// `width` columns from `column`.
inline std::string TextAt(const TextScreen& text, int row, int column, int width) {
  return RowText(text, row, column, column + width - 1);
}

// The 25 rows of the text layer (no line art), each with its trailing blanks
// trimmed, joined by "\n": what a copy of the screen puts on the clipboard.
std::string ScreenText(const TextScreen& text);

}  // namespace savings
