// PutText's placement rules on the cell grid.
#include "console/text_screen.h"

#include <algorithm>

namespace savings {

TextScreen::TextScreen() = default;

// Marks the row itself because the fill goes straight to the cells and bypasses CellAt.
void TextScreen::BlankRow(int row) {
  MarkChanged(row);
  std::fill_n(cells_.begin() + Index(row, 1), kColumns, Cell{});
}

void TextScreen::PutCellsAt(int row, int column, std::string_view sjis, std::uint8_t color) {
  int saved_row = row_, saved_column = column_;
  row_ = row;
  column_ = column;
  for (char c : sjis) {
    // Raw cells are clipped at column 80 instead of wrapping, so a long label never reaches
    // another row.
    if (column_ > kColumns) break;
    BreakCharacterAt(row_, column_);
    CellAt(row_, column_++) = Cell{static_cast<std::uint8_t>(c), color, CellPart::kWhole};
  }
  row_ = saved_row;
  column_ = saved_column;
}

// Reads the part the cell held before the write, so it has to run before the caller overwrites the
// cell. The orphaned half becomes a space in its own colour; this cell keeps its code, since
// callers replace it next.
void TextScreen::BreakCharacterAt(int row, int column) {
  Cell& cell = CellAt(row, column);
  if (cell.part == CellPart::kWhole) return;  // the common case: nothing to break
  if (cell.part == CellPart::kLeft && column < kColumns) {
    Cell& right = CellAt(row, column + 1);
    right = Cell{' ', right.color, CellPart::kWhole};
  } else if (cell.part == CellPart::kRight && column > 1) {
    Cell& left = CellAt(row, column - 1);
    left = Cell{' ', left.color, CellPart::kWhole};
  }
  cell.part = CellPart::kWhole;
}

void TextScreen::PutChar(SjisCode code, std::uint8_t color) {
  bool wide = IsTwoByte(code);
  // Wrapping waits until a character needs the room. A full-width one at column 80 wraps too,
  // leaving that cell as it was.
  if (column_ > kColumns || (wide && column_ == kColumns)) Newline();
  BreakCharacterAt(row_, column_);
  if (!wide) {
    CellAt(row_, column_) = Cell{code, color, CellPart::kWhole};
    ++column_;
    return;
  }
  // The second cell may be the left half of another character, whose right half at column_ + 2
  // then becomes a space.
  BreakCharacterAt(row_, column_ + 1);
  CellAt(row_, column_) = Cell{code, color, CellPart::kLeft};
  CellAt(row_, column_ + 1) = Cell{code, color, CellPart::kRight};
  column_ += 2;
}

void TextScreen::PutText(std::string_view sjis, Ending ending, std::uint8_t color) {
  for (std::size_t i = 0; i < sjis.size();) {
    const SjisChar c = CharacterAt(sjis, i);
    PutChar(c.code, color);
    i += c.length;
  }
  switch (ending) {
    case Ending::kNone: break;
    case Ending::kNewline: Newline(); break;
    case Ending::kNextZone: {
      // Zones start every 14 columns; from column 57 on no zone with room remains.
      if (column_ >= 57) {
        Newline();
        break;
      }
      // From column 20 the zone becomes 29 and nine spaces fill 20-28. The limit above keeps
      // next_zone at 57 or less, so this padding cannot wrap.
      int next_zone = 15;
      while (next_zone <= column_) next_zone += 14;
      while (column_ < next_zone) PutChar(' ', color);
      break;
    }
  }
}

void TextScreen::Newline() {
  column_ = 1;
  if (row_ >= kWindowRows) {
    ScrollWindow();
    row_ = kWindowRows;
  } else {
    ++row_;
  }
}

void TextScreen::ScrollWindow() {
  // The copy below writes cells without CellAt, so all the rows it shifts are marked here.
  for (int row = 1; row <= kWindowRows; ++row) MarkChanged(row);
  std::copy(cells_.begin() + Index(2, 1), cells_.begin() + Index(kWindowRows + 1, 1),
            cells_.begin());
  BlankRow(kWindowRows);
}

}  // namespace savings
