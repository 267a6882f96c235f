// Cells back to UTF-8.
#include "console/screen_text.h"

#include "console/shift_jis.h"

namespace savings {

// Cells become UTF-8 column by column, and a full-width character is written from its left half,
// so it appears once.
std::string RowText(const TextScreen& text, int row, int first, int last) {
  std::string out;
  for (int column = first; column <= last; ++column) {
    const Cell& cell = text.At(row, column);
    if (cell.part == CellPart::kRight) {
      if (column == first) out += '?';
      continue;
    }
    AppendUtf8(out, SjisToUnicode(cell.code).value_or(U'\uFFFD'));
  }
  return out;
}

std::string ScreenText(const TextScreen& text) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = RowText(text, row);
    // For a blank row the search returns npos, and adding 1 wraps to 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > 1) out += '\n';
    out += line;
  }
  return out;
}

}  // namespace savings
