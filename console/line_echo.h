// The echo of a line entry on the text screen: the line laid out from where
// the entry began by PutText's rules, rewritten from its first changed
// character, with the entry's start row followed when the window scrolls.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace savings {

class LineEcho {
 public:
  // The entry begins at the console's cursor.
  explicit LineEcho(Console& console);

  // Brings the screen from the line shown last to `line`: rewrites from the
  // first character that differs and blanks the cells no longer needed.
  void Show(const std::string& line);

  // Puts the text cursor on the character at byte `position` of the shown
  // line, or just past its end.
  void PlaceCursor(std::size_t position);

 private:
  // Lays out `line` from byte `from`, a character start whose cell is
  // already in begin_; the layout of the bytes before it is kept.
  void LayOut(const std::string& line, std::size_t from);
  // Sets the cursor so that the next character written lands on `cell`.
  void SetWriteCursor(int cell);
  // Writes one character at the cursor and follows any scroll it caused.
  void Write(SjisCode code, int& cell);

  Console& console_;
  int start_row_;   // may move up as the window scrolls
  int start_cell_;  // cells count from column 1 of the start row
  std::string shown_;
  // For every byte of shown_ that starts a character: the cell where writing
  // it begins (a full-width character that would start in column 80 is
  // written after a space there); -1 for a second byte. end_ is the cell
  // after the last character. Kept between calls, so that a key at the end
  // of a long line costs no more than at its start.
  std::vector<int> begin_;
  int end_;
};

}  // namespace savings
