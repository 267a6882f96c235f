// Reading the console model back as UTF-8 text, for tests: a row, a stretch of
// a row, and the colour of a cell.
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

}  // namespace savings
