// Cells back to UTF-8.
#include "console/screen_text.h"

#include "console/shift_jis.h"

namespace savings {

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

}  // namespace savings
