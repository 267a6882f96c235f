// A small terminal model for tests, for what libvterm cannot be told: a
// terminal that draws East Asian ambiguous characters two columns wide (as
// terminals set up for CJK text do), or one that reads Shift-JIS. It knows
// the sequences the terminal front-end writes (cursor moves, erases, SGR,
// the cursor-position query) and the rules of wide characters: one that
// does not fit in the last column wraps, and writing over either half of a
// wide character blanks the other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace savings {

class ModelTerminal {
 public:
  enum class Encoding { kUtf8, kShiftJis };
  // `ambiguous_columns`: how wide a UTF-8 character is that not every
  // terminal draws two columns wide (1 or 2).
  ModelTerminal(int rows, int columns, Encoding encoding, int ambiguous_columns);

  void Feed(std::string_view bytes);
  // The answers to cursor-position queries since the last call.
  std::string TakeReplies();

  // Rows and columns count from 1. The character a cell shows (UTF-8, or
  // the Shift-JIS bytes), " " for a blank cell, "" for the right half of a
  // wide character.
  std::string CellText(int row, int column) const;
  std::string RowText(int row, int first, int last) const;
  bool Underlined(int row, int column) const;
  // The 256-colour index of the cell's underline (SGR 58:5:n), -1 for none
  // set; only a reset (SGR 0) clears it, as in the terminals that know it.
  int UnderlineColor(int row, int column) const;
  // The SGR foreground parameter the cell was drawn with (30-37, 90-97),
  // 0 for the default.
  int Foreground(int row, int column) const;
  // The SGR background parameter (40-47, 100-107) the cell was drawn or
  // erased with, 0 for the default: erases fill with the current
  // background, as in xterm.
  int Background(int row, int column) const;
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }

 private:
  struct Cell {
    std::string text = " ";
    int width = 1;  // 2 on the left half of a wide character, 0 on its right
    int foreground = 0;
    int background = 0;
    bool underline = false;
    int underline_color = -1;
  };

  Cell& At(int row, int column) { return cells_[(row - 1) * columns_ + (column - 1)]; }
  const Cell& At(int row, int column) const { return cells_[(row - 1) * columns_ + (column - 1)]; }
  void Print(const std::string& text, int width);
  void Blank(int row, int column);
  void LineFeed();
  void Csi(std::string_view params, char final);
  int Width(char32_t code_point) const;

  int rows_, columns_;
  Encoding encoding_;
  int ambiguous_columns_;
  std::vector<Cell> cells_;
  int row_ = 1, column_ = 1;
  bool wrap_pending_ = false;
  int foreground_ = 0;
  int background_ = 0;
  bool underline_ = false;
  int underline_color_ = -1;
  std::string pending_;  // an unfinished sequence or character
  std::string replies_;
};

}  // namespace savings
