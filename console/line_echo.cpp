// Cell layout and rewriting of the echoed line.
//
// Cells are counted in one run from column 1 of the entry's start row, 80 to
// a row, so that wrapping is plain arithmetic: cell c is row start + c / 80,
// column c % 80 + 1.
#include "console/line_echo.h"

#include <algorithm>

#include "console/shift_jis.h"

namespace savings {

namespace {

bool NeedsPadding(SjisCode code, int cell) {
  return IsTwoByte(code) && cell % kColumns == kColumns - 1;
}

}  // namespace

LineEcho::LineEcho(Console& console)
    : console_(console),
      start_row_(console.text().cursor_row()),
      start_cell_(console.text().cursor_column() - 1),
      end_(start_cell_) {}

void LineEcho::LayOut(const std::string& line, std::size_t from) {
  end_ = from == 0 ? start_cell_ : begin_[from];
  begin_.resize(line.size(), -1);
  std::fill(begin_.begin() + static_cast<std::ptrdiff_t>(from), begin_.end(), -1);
  for (std::size_t at = from; at < line.size();) {
    begin_[at] = end_;
    SjisChar c = CharacterAt(line, at);
    if (NeedsPadding(c.code, end_)) ++end_;
    end_ += static_cast<int>(c.length);
    at += c.length;
  }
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
  // The common prefix: with a key typed at the end of a long line it is all
  // of the old line, found in one comparison.
  std::size_t same = std::min(line.size(), shown_.size());
  if (line.compare(0, same, shown_, 0, same) != 0) {
    same = static_cast<std::size_t>(std::mismatch(line.begin(),
                                                  line.begin() + static_cast<std::ptrdiff_t>(same),
                                                  shown_.begin())
                                        .first -
                                    line.begin());
  }
  if (same == line.size() && same == shown_.size()) return;
  int old_end = end_;
  // The bytes before the first difference start the same characters in both
  // lines, but the character holding the byte before it may now be longer or
  // shorter: the layout is redone from that character's start.
  std::size_t from = same == 0 ? 0 : same - 1;
  while (from > 0 && begin_[from] < 0) --from;
  LayOut(line, from);
  // Back to the start of the character holding the first difference.
  while (same < line.size() && begin_[same] < 0) --same;
  int cell = same < line.size() ? begin_[same] : end_;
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
    SetWriteCursor(end_);
    return;
  }
  int cell = begin_[position];
  if (NeedsPadding(CharacterAt(shown_, position).code, cell)) ++cell;
  console_.text().SetCursor(start_row_ + cell / kColumns, cell % kColumns + 1);
}

}  // namespace savings
