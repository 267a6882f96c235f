// What the terminal shows as our own output left it (its cells, its cursor
// and its pen, each unknown where it cannot be known) and the escape
// sequences that bring it to a new frame: runs of cells without cursor
// placements between them, only the attributes that change, erase-in-line
// where the rest of a row is blank and erase-characters over a run of
// blanks; a blank's foreground, which cannot be seen, is not kept. A glyph whose width the
// terminal has not told (`set_ambiguous_columns`) is followed by an explicit
// placement, so that it never shifts the layout. It performs no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "frontends/terminal/terminal_frame.h"

namespace savings {

class EscapeWriter {
 public:
  // How many columns the terminal gives an ambiguous character (1 or 2), or
  // nullopt while that is not known.
  void set_ambiguous_columns(std::optional<int> columns) { ambiguous_columns_ = columns; }
  std::optional<int> ambiguous_columns() const { return ambiguous_columns_; }

  // The terminal's contents and state are unknown (start-up, resize).
  void Invalidate();
  bool valid() const { return valid_; }
  // What the terminal shows, as far as our output drew it.
  const TermFrame& shown() const { return shown_; }

  // Clears the screen with the cursor hidden and the pen black: a blank
  // frame is then what the terminal shows.
  void ClearScreen(std::string& out);
  // Clears the screen for a notice: afterwards nothing is known of the
  // terminal but that the cursor is hidden.
  void ClearForNotice(std::string& out);

  // Writes the cells of `target` that differ from what is shown on the
  // first `rows` rows; with `erase`, blanks may be erased instead of
  // written (without, after console output, every cell is written). Whether that moved the cursor:
  // `cursor_moved()`.
  void DrawDifferences(std::string& out, const TermFrame& target, int rows, bool erase);
  bool cursor_moved() const { return cursor_moved_; }

  void MoveTo(std::string& out, int row, int column);
  void SetPen(std::string& out, const TermPen& pen);
  // The pen and the underline colour back to the terminal's defaults.
  void ResetPen(std::string& out);
  void HideCursor(std::string& out);
  void ShowCursor(std::string& out);
  bool cursor_shown() const { return cursor_shown_ == true; }
  // The cursor mark of the console at the console's cursor.
  void PlaceCursor(std::string& out, CursorMark mark, int row, int column);
  void DefaultCursorShape(std::string& out);
  // Where the cursor stands, for bytes written past the writer; either may
  // be nullopt (unknown).
  void set_cursor(std::optional<int> row, std::optional<int> column);

  // The terminal scrolled its rows up to `last_row` by one.
  void ScrollShown(int last_row);
  // Text written past the writer covered the cell: what it shows is not a
  // frame's cell any longer.
  void ForgetShown(int row, int column) { shown_[CellIndex(row, column)] = TermCell{}; }

 private:
  // Where the terminal's cursor stands; either may be unknown (after a
  // glyph of unknown width, the column).
  struct Position {
    std::optional<int> row, column;
  };

  // The changed cells of one row from `first` to `last`; `rewrite_through`
  // carries the last column written whatever it holds (after glyphs of
  // unknown width, which a terminal may have drawn over it). With
  // `erase_runs`, a run of changed blanks may be erased (ECH) instead.
  void DrawRowCells(std::string& out, const TermFrame& target, int row, int first, int last,
                    int& rewrite_through, bool erase_runs = true);
  // Erases the blanks from `first` to `last` where that, with the move to the
  // row's next change before `row_last`, is shorter than writing them; false
  // (nothing written) where it is not.
  bool EraseBlanks(std::string& out, const TermFrame& target, int row, int first, int last,
                   int row_last);
  // Erases the screen from `first_row` down where any of its first `rows`
  // rows changed (all of them blank in `target`); false where nothing was
  // written.
  bool EraseBelow(std::string& out, const TermFrame& target, int first_row, int rows);
  // The bytes of the shortest move from the cursor to row, column.
  std::size_t MoveCost(int row, int column) const;
  // The blank rest of a row from `column`: erased or written, the shorter.
  void DrawBlankRest(std::string& out, const TermFrame& target, int row, int column,
                     int rewrite_through);
  // A one-cell glyph whose width the terminal has not told.
  bool UnknownSingle(const TermCell& cell) const;
  // Writes the run from `first` to `last` of such glyphs; the last column of
  // the cells after it to be written again.
  int WriteUnknownRun(std::string& out, const TermFrame& target, int row, int first, int last);
  bool Changed(const TermFrame& target, int row, int column) const;
  // Writes unchanged cells between the cursor and `column` when that is
  // shorter than moving over them.
  void BridgeTo(std::string& out, const TermFrame& target, int row, int column);
  void WriteCell(std::string& out, int row, int column, const TermCell& cell);
  // The columns the terminal gives the cell's glyph; nullopt where unknown.
  std::optional<int> Columns(const TermCell& cell) const;

  std::optional<int> ambiguous_columns_;
  TermFrame shown_{};
  bool valid_ = false;
  Position cursor_;
  std::optional<TermPen> pen_;
  std::optional<std::uint8_t> underline_color_;  // as TermPen::underline, kept by SGR 24
  std::optional<bool> cursor_shown_;
  std::optional<int> cursor_shape_;
  bool cursor_moved_ = false;  // by the cells of the frame being drawn
};

}  // namespace savings
