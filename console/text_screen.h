// The 80x25 text layer: cells holding Shift-JIS characters and colours, the
// cursor (with its column 81 past the end of a row), PutText with its three
// endings, full-width wrapping, print zones and the scrolling of rows 1-24.
// It checks no arguments: range checks and errors belong to Console.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/shift_jis.h"

namespace savings {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kWindowRows = 24;  // newlines and wrapping stay in 1-24

enum class Ending { kNewline, kNone, kNextZone };

// Which part of a character a cell shows.
enum class CellPart : std::uint8_t { kWhole, kLeft, kRight };

struct Cell {
  SjisCode code = ' ';     // the whole character, in both halves of a full-width one
  std::uint8_t color = 7;  // 0-31 as given to SetColor
  CellPart part = CellPart::kWhole;

  friend bool operator==(const Cell&, const Cell&) = default;
};

class TextScreen {
 public:
  TextScreen();

  // Rows and columns count from 1.
  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  // The column the cursor is shown in: past the end of the row (column 81,
  // after a character in the last column) it stands on the last cell.
  int cursor_cell() const { return column_ > kColumns ? kColumns : column_; }
  void SetCursor(int row, int column) {
    row_ = row;
    column_ = column;
  }

  // Spaces in colour 7 over one row.
  void BlankRow(int row);
  // Writes raw cells at a position without moving the cursor (label line).
  void PutCellsAt(int row, int column, std::string_view sjis, std::uint8_t color);

  // Writes the text at the cursor in `color`, then applies the ending.
  void PutText(std::string_view sjis, Ending ending, std::uint8_t color);
  // Writes one character at the cursor with the wrapping rule.
  void PutChar(SjisCode code, std::uint8_t color);
  // Column 1 of the next row, scrolling the window from row 24 or 25.
  void Newline();

  // Bumped whenever a cell of the row (1-25) may have changed, so that a
  // front-end can redraw only the rows that did: one that saw this value
  // has seen the row as it is. The cursor is not part of it.
  std::uint64_t row_version(int row) const { return row_versions_[row - 1]; }

 private:
  static int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  // Every change to a cell goes through here, or marks its rows itself.
  Cell& CellAt(int row, int column) {
    MarkChanged(row);
    return cells_[Index(row, column)];
  }
  void MarkChanged(int row) { row_versions_[row - 1] = ++version_; }
  // Turns the other half of a full-width character at this cell into a space.
  void BreakCharacterAt(int row, int column);
  void ScrollWindow();

  std::array<Cell, kColumns * kRows> cells_{};
  std::array<std::uint64_t, kRows> row_versions_{};
  std::uint64_t version_ = 0;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace savings
