// Cell layout and rewriting of the echoed line.
//
// Cells are counted in one run from column 1 of the entry's start row, 80 to
// a row, so that wrapping is plain arithmetic: cell c is row start + c / 80,
// column c % 80 + 1.
#include "console/line_echo.h"

#include <vector>

#include "console/shift_jis.h"

namespace savings {

namespace {

bool NeedsPadding(SjisCode code, int cell) {
  return IsTwoByte(code) && cell % kColumns == kColumns - 1;
}

}  // namespace

// For every byte that starts a character: the cell where writing it begins
// (a full-width character that would start in column 80 is written after a
// space there). `end` is the cell after the last character.
struct LineEcho::Layout {
  std::vector<int> begin;
  int end;
};

LineEcho::LineEcho(Console& console)
    : console_(console),
      start_row_(console.text().cursor_row()),
      start_cell_(console.text().cursor_column() - 1) {}

LineEcho::Layout LineEcho::LayOut(const std::string& line) const {
  Layout layout{std::vector<int>(line.size(), -1), start_cell_};
  for (std::size_t at = 0; at < line.size();) {
    layout.begin[at] = layout.end;
    SjisChar c = CharacterAt(line, at);
    if (NeedsPadding(c.code, layout.end)) ++layout.end;
    layout.end += static_cast<int>(c.length);
    at += c.length;
  }
  return layout;
}

// A cell at the start of a row is reached from column 81 of the row above, as
// PutText reaches it: the move to the next row then scrolls when it must.
void LineEcho::SetWriteCursor(int cell) {
  if (cell > 0 && cell % kColumns == 0) {
    console_.text().SetCursor(start_row_ + cell / kColumns - 1, kColumns + 1);
  } else {
    console_.text().SetCursor(start_row_ + cell / kColumns, cell % kColumns + 1);
  }
}

void LineEcho::Write(SjisCode code, int& cell) {
  if (NeedsPadding(code, cell)) Write(' ', cell);
  TextScreen& text = console_.text();
  text.PutChar(code, console_.color());
  cell += IsTwoByte(code) ? 2 : 1;
  // The character just written stands on the cursor's row.
  start_row_ = text.cursor_row() - (cell - 1) / kColumns;
}

void LineEcho::Show(const std::string& line) {
  std::size_t same = 0;
  while (same < line.size() && same < shown_.size() && line[same] == shown_[same]) ++same;
  if (same == line.size() && same == shown_.size()) return;
  Layout now = LayOut(line);
  int old_end = LayOut(shown_).end;
  // Back to the start of the character holding the first difference.
  while (same < line.size() && now.begin[same] < 0) --same;
  int cell = same < line.size() ? now.begin[same] : now.end;
  SetWriteCursor(cell);
  for (std::size_t at = same; at < line.size();) {
    SjisChar c = CharacterAt(line, at);
    Write(c.code, cell);
    at += c.length;
  }
  while (cell < old_end) Write(' ', cell);
  shown_ = line;
}

void LineEcho::PlaceCursor(std::size_t position) {
  if (position >= shown_.size()) {
    SetWriteCursor(LayOut(shown_).end);
    return;
  }
  int cell = LayOut(shown_).begin[position];
  if (NeedsPadding(CharacterAt(shown_, position).code, cell)) ++cell;
  console_.text().SetCursor(start_row_ + cell / kColumns, cell % kColumns + 1);
}

}  // namespace savings
