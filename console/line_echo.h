// The echo of a line entry on the text screen: the line laid out from where
// the entry began by PutText's rules, rewritten from its first changed
// character, with the entry's start row followed when the window scrolls.
#pragma once

#include <string>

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
  struct Layout;
  Layout LayOut(const std::string& line) const;
  // Sets the cursor so that the next character written lands on `cell`.
  void SetWriteCursor(int cell);
  // Writes one character at the cursor and follows any scroll it caused.
  void Write(SjisCode code, int& cell);

  Console& console_;
  int start_row_;   // may move up as the window scrolls
  int start_cell_;  // cells count from column 1 of the start row
  std::string shown_;
};

}  // namespace savings
