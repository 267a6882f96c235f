// The escape sequences that bring the terminal from what it shows to a frame,
// with the cursor and pen they leave behind.
#include "frontends/terminal/escape_writer.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace savings {

namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";  // home, then erase it all
constexpr std::string_view kResetPen = "\x1b[0m";
constexpr std::string_view kBlackBackground = "\x1b[0;40m";
constexpr std::string_view kEraseRestOfRow = "\x1b[K";
constexpr std::string_view kEraseBelow = "\x1b[J";  // the cursor's row from it, and all below
constexpr char kEraseCharacters = 'X';  // ECH: blanks cells from the cursor, which stays
constexpr std::string_view kDefaultCursorShape = "\x1b[0 q";
// DECSCUSR shapes: blinking block, blinking underline.
constexpr int kBlockShape = 1, kUnderlineShape = 3;

// Colour numbers name blue, green, red by bits 0, 1, 2; ANSI colours name
// red, green, blue by bits 0, 1, 2.
int Ansi(std::uint8_t color) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[color & 7];
}

std::string Sequence(int n, char final) { return std::string(kCsi) + std::to_string(n) + final; }

// The shortest bytes that move the cursor from where it stands, as far as
// that is known, to row, column. Carriage return and line feed are written
// together, so that they mean the same with or without the terminal's output
// processing.
std::string Move(std::optional<int> from_row, std::optional<int> from_column, int row, int column) {
  std::string best = std::string(kCsi) + std::to_string(row);
  if (column != 1) best += ";" + std::to_string(column);
  best += 'H';
  auto consider = [&](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (from_row == row) {
    if (column == 1) consider("\r");
    consider(Sequence(column, 'G'));
    if (from_column && column > *from_column) consider(Sequence(column - *from_column, 'C'));
    if (from_column && column == *from_column - 1) consider("\b");
    if (from_column && column < *from_column) consider(Sequence(*from_column - column, 'D'));
  } else if (from_row && row == *from_row + 1 && column == 1) {
    consider("\r\n");
  }
  return best;
}

// The SGR parameters of a pen's colour and underline colour.
std::string Foreground(std::uint8_t color) {
  return color == 0 ? "30" : "9" + std::to_string(Ansi(color));
}
std::string UnderlineColor(std::uint8_t underline) {
  // The colour as a sub-parameter, which terminals that do not know it skip
  // as a whole.
  auto color = static_cast<std::uint8_t>(underline - 1);
  return "58:5:" + std::to_string(color == 0 ? 0 : 8 + Ansi(color));
}

// The SGR sequence that sets `to`: in full (a reset first), or, where the
// terminal's pen is known, only the attributes that change. The underline
// colour is a register of its own that only a reset clears: it is written
// when it differs from `underline_color`, which is updated.
std::string Sgr(const std::optional<TermPen>& from, const TermPen& to,
                std::optional<std::uint8_t>& underline_color) {
  auto build = [&to](const TermPen* base, std::optional<std::uint8_t>& color_register) {
    std::string params;
    auto add = [&params](std::string_view p) {
      if (!params.empty()) params += ';';
      params += p;
    };
    const TermPen reset{.color = 0xFF};  // after a reset: no colour of ours, nothing on
    const TermPen& old = base ? *base : reset;
    if (!base) {
      add("0");
      color_register.reset();
    }
    if (old.color != to.color) add(Foreground(to.color));
    if (!base) add("40");
    if (old.reverse != to.reverse) add(to.reverse ? "7" : "27");
    if (old.blink != to.blink) add(to.blink ? "5" : "25");
    if (to.underline && !old.underline) add("4");
    if (!to.underline && old.underline) add("24");
    if (to.underline && color_register != to.underline) {
      add(UnderlineColor(to.underline));
      color_register = to.underline;
    }
    return std::string(kCsi) + params + "m";
  };
  std::optional<std::uint8_t> whole_register = underline_color;
  std::string whole = build(nullptr, whole_register);
  if (from) {
    std::optional<std::uint8_t> changes_register = underline_color;
    std::string changes = build(&*from, changes_register);
    if (changes.size() < whole.size()) {
      underline_color = changes_register;
      return changes;
    }
  }
  underline_color = whole_register;
  return whole;
}

// A blank that shows nothing but the black background: neither its
// foreground nor its blinking can be seen, so any two such look the same.
bool PlainBlank(const TermCell& cell) {
  return cell.glyph == " " && cell.span == 1 && cell.pen.underline == 0 && !cell.pen.reverse;
}

bool LookAlike(const TermCell& a, const TermCell& b) {
  return a == b || (PlainBlank(a) && PlainBlank(b));
}

// Whether the pen writes or erases a blank that shows only the black
// background (every pen's background is black): erased cells keep the
// background alone, and a space in such a pen is a plain blank.
bool BlanksPlainly(const std::optional<TermPen>& pen) {
  return pen && pen->underline == 0 && !pen->reverse;
}

}  // namespace

void EscapeWriter::Invalidate() {
  valid_ = false;
  cursor_ = Position{};
  pen_.reset();
  underline_color_.reset();
  cursor_shown_.reset();
  cursor_shape_.reset();
}

void EscapeWriter::ClearScreen(std::string& out) {
  // The cleared screen is blank cells: only what is not blank is drawn.
  out += kBlackBackground;
  pen_.reset();
  underline_color_.reset();
  out += kHideCursor;
  out += kClearScreen;
  cursor_shown_ = false;
  cursor_ = Position{1, 1};
  shown_.fill(TermCell{});
  valid_ = true;
}

void EscapeWriter::ClearForNotice(std::string& out) {
  Invalidate();
  out += kResetPen;
  out += kHideCursor;
  out += kClearScreen;
  cursor_shown_ = false;
}

void EscapeWriter::MoveTo(std::string& out, int row, int column) {
  if (cursor_.row == row && cursor_.column == column) return;
  out += Move(cursor_.row, cursor_.column, row, column);
  cursor_ = Position{row, column};
  cursor_moved_ = true;
}

void EscapeWriter::set_cursor(std::optional<int> row, std::optional<int> column) {
  cursor_ = Position{row, column};
}

void EscapeWriter::SetPen(std::string& out, const TermPen& pen) {
  if (pen_ == pen) return;
  out += Sgr(pen_, pen, underline_color_);
  pen_ = pen;
}

void EscapeWriter::ResetPen(std::string& out) {
  out += kResetPen;
  pen_.reset();
  underline_color_.reset();
}

void EscapeWriter::HideCursor(std::string& out) {
  if (cursor_shown_ != false) out += kHideCursor;
  cursor_shown_ = false;
}

void EscapeWriter::ShowCursor(std::string& out) {
  out += kShowCursor;
  cursor_shown_ = true;
}

void EscapeWriter::DefaultCursorShape(std::string& out) {
  out += kDefaultCursorShape;
  cursor_shape_.reset();
}

void EscapeWriter::PlaceCursor(std::string& out, CursorMark mark, int row, int column) {
  if (mark == CursorMark::kHidden) {
    HideCursor(out);
    return;
  }
  int shape = mark == CursorMark::kBlock ? kBlockShape : kUnderlineShape;
  if (shape != cursor_shape_) {
    out += Sequence(shape, ' ');
    out += 'q';
    cursor_shape_ = shape;
  }
  MoveTo(out, row, column);
  if (cursor_shown_ != true) ShowCursor(out);
}

std::optional<int> EscapeWriter::Columns(const TermCell& cell) const {
  std::optional<int> columns;
  switch (cell.width) {
    case GlyphWidth::kCells: return cell.span;
    case GlyphWidth::kAmbiguous: columns = ambiguous_columns_; break;
    case GlyphWidth::kUnsure:
      if (ambiguous_columns_ == 1) columns = 1;
      break;
  }
  // Wider than its cells, it would cover the next one: placed explicitly.
  if (columns > cell.span) return std::nullopt;
  return columns;
}

// A glyph of known width is written where it stands, an ambiguous full-width
// one that the terminal shows one column wide followed by a space for its
// right cell. One of unknown width is placed explicitly: a full-width one
// after a space in its right cell, so that a terminal showing it one column
// wide leaves that cell blank; after it the column is unknown.
void EscapeWriter::WriteCell(std::string& out, int row, int column, const TermCell& cell) {
  std::optional<int> columns = Columns(cell);
  if (!columns && cell.span == 2) {
    MoveTo(out, row, column + 1);
    SetPen(out, cell.pen);
    out += ' ';
    cursor_.column = column + 2 <= kColumns ? std::optional(column + 2) : std::nullopt;
  }
  MoveTo(out, row, column);
  if (!PlainBlank(cell) || !BlanksPlainly(pen_)) SetPen(out, cell.pen);
  out += cell.glyph;
  if (columns && *columns < cell.span) out += ' ';
  int next = column + cell.span;
  // Past column 80 the terminal waits to wrap: the column is not known. A
  // glyph of unknown width leaves it unknown too, and in column 80, where
  // one drawn wide wraps first, the row as well.
  cursor_.column = columns && next <= kColumns ? std::optional(next) : std::nullopt;
  if (!columns && column == kColumns) cursor_.row.reset();
}

bool EscapeWriter::Changed(const TermFrame& target, int row, int column) const {
  int i = CellIndex(row, column);
  const TermCell& cell = target[i];
  return !valid_ || !LookAlike(cell, shown_[i]) ||
         (cell.span == 2 && !LookAlike(target[i + 1], shown_[i + 1]));
}

void EscapeWriter::BridgeTo(std::string& out, const TermFrame& target, int row, int column) {
  if (cursor_.row != row || !cursor_.column || *cursor_.column >= column || !pen_) return;
  std::string bridge;
  for (int c = *cursor_.column; c < column;) {
    const TermCell& cell = target[CellIndex(row, c)];
    bool same_pen = cell.pen == *pen_ || (PlainBlank(cell) && BlanksPlainly(pen_));
    if (cell.span == 0 || c + cell.span > column || !same_pen || Columns(cell) != cell.span) return;
    bridge += cell.glyph;
    c += cell.span;
  }
  if (bridge.size() >= Move(cursor_.row, cursor_.column, row, column).size()) return;
  out += bridge;
  cursor_ = Position{row, column};
}

void EscapeWriter::DrawRowCells(std::string& out, const TermFrame& target, int row, int first,
                                int last, int& rewrite_through, bool erase_runs) {
  for (int column = first; column <= last; ++column) {
    const TermCell& cell = target[CellIndex(row, column)];
    if (cell.span == 0) continue;
    // A cell after one of unknown width is written again: a terminal that
    // showed that character wide has covered it, and erasing it would take
    // that character too.
    bool after_unknown = column <= rewrite_through;
    bool changed = after_unknown || Changed(target, row, column);
    if (!changed) continue;
    if (!ambiguous_columns_ && UnknownSingle(cell)) {
      int end = column;
      while (end < last && UnknownSingle(target[CellIndex(row, end + 1)])) ++end;
      if (end > column && end < kColumns) {
        rewrite_through = std::max(rewrite_through, WriteUnknownRun(out, target, row, column, end));
        column = end;
        continue;
      }
    }
    if (erase_runs && !after_unknown && PlainBlank(cell)) {
      int end = column;
      for (int c = column + 1; c <= last && PlainBlank(target[CellIndex(row, c)]); ++c) {
        if (Changed(target, row, c)) end = c;
      }
      if (end > column && EraseBlanks(out, target, row, column, end, last)) {
        column = end;
        continue;
      }
    }
    BridgeTo(out, target, row, column);
    WriteCell(out, row, column, cell);
    if (UnknownSingle(cell)) rewrite_through = std::max(rewrite_through, column + 1);
  }
}

bool EscapeWriter::UnknownSingle(const TermCell& cell) const {
  return cell.span == 1 && !Columns(cell);
}

// Characters of unknown width side by side, while the terminal has not said
// how wide it draws them: written in pieces, each placed at its first cell,
// no longer than the cells after the run, so that a terminal that draws them
// wide covers no more than those cells with any piece and never wraps. One
// that draws them one column wide shows them where they stand, as placed
// one by one; the cells after the run, to the column returned, are to be
// written again.
int EscapeWriter::WriteUnknownRun(std::string& out, const TermFrame& target, int row, int first,
                                  int last) {
  int piece = std::min(last - first + 1, kColumns - last);
  for (int start = first; start <= last; start += piece) {
    MoveTo(out, row, start);
    for (int column = start; column <= std::min(start + piece - 1, last); ++column) {
      const TermCell& cell = target[CellIndex(row, column)];
      SetPen(out, cell.pen);
      out += cell.glyph;
    }
    cursor_.column.reset();
  }
  return last + piece;
}

std::size_t EscapeWriter::MoveCost(int row, int column) const {
  if (cursor_.row == row && cursor_.column == column) return 0;
  return Move(cursor_.row, cursor_.column, row, column).size();
}

bool EscapeWriter::EraseBlanks(std::string& out, const TermFrame& target, int row, int first,
                               int last, int row_last) {
  int next = 0;  // the next cell to be drawn on the row, where the cursor goes after
  for (int c = last + 1; c <= row_last && next == 0; ++c) {
    if (target[CellIndex(row, c)].span != 0 && Changed(target, row, c)) next = c;
  }
  auto saved = std::tuple(cursor_, pen_, cursor_moved_);
  std::string written;
  int rewrite_through = 0;
  DrawRowCells(written, target, row, first, last, rewrite_through, false);
  std::size_t writing = written.size() + (next ? MoveCost(row, next) : 0);
  std::tie(cursor_, pen_, cursor_moved_) = saved;
  std::string erased;
  MoveTo(erased, row, first);
  if (!BlanksPlainly(pen_)) SetPen(erased, TermPen{});
  erased += Sequence(last - first + 1, kEraseCharacters);
  std::size_t erasing = erased.size() + (next ? MoveCost(row, next) : 0);
  if (erasing < writing) {
    out += erased;
    return true;
  }
  std::tie(cursor_, pen_, cursor_moved_) = saved;
  return false;
}

void EscapeWriter::DrawBlankRest(std::string& out, const TermFrame& target, int row, int column,
                                 int rewrite_through) {
  bool any = column <= rewrite_through;
  for (int c = column; c <= kColumns && !any; ++c) any = Changed(target, row, c);
  if (!any) return;
  auto saved = std::tuple(cursor_, pen_, cursor_moved_);
  std::string written;
  DrawRowCells(written, target, row, column, kColumns, rewrite_through);
  auto after_writing = std::tuple(cursor_, pen_, cursor_moved_);
  std::tie(cursor_, pen_, cursor_moved_) = saved;
  std::string erased;
  MoveTo(erased, row, column);
  if (!BlanksPlainly(pen_)) SetPen(erased, TermPen{});
  erased += kEraseRestOfRow;
  if (written.size() <= erased.size()) {
    std::tie(cursor_, pen_, cursor_moved_) = after_writing;
    out += written;
  } else {
    out += erased;
  }
}

void EscapeWriter::DrawDifferences(std::string& out, const TermFrame& target, int rows,
                                   bool erase) {
  cursor_moved_ = false;
  const TermCell blank{};
  // From the row where every row left is blank, the rest of the screen may
  // be erased at once.
  int blank_rows_from = rows + 1;
  auto blank_row = [&](int row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (target[CellIndex(row, column)] != blank) return false;
    }
    return true;
  };
  while (erase && blank_rows_from > 1 && blank_row(blank_rows_from - 1)) --blank_rows_from;
  for (int row = 1; row <= rows; ++row) {
    if (row == blank_rows_from && EraseBelow(out, target, row, rows)) break;
    int blank_from = kColumns + 1;
    while (erase && blank_from > 1 && target[CellIndex(row, blank_from - 1)] == blank) --blank_from;
    int rewrite_through = 0;
    DrawRowCells(out, target, row, 1, blank_from - 1, rewrite_through, erase);
    if (blank_from <= kColumns) DrawBlankRest(out, target, row, blank_from, rewrite_through);
  }
  shown_ = target;
  valid_ = true;
}

bool EscapeWriter::EraseBelow(std::string& out, const TermFrame& target, int first_row, int rows) {
  int changed = 0;
  for (int row = first_row; row <= rows; ++row) {
    for (int column = 1; column <= kColumns; ++column) changed += Changed(target, row, column);
  }
  // Erasing one row's rest is no dearer drawn row by row.
  if (changed == 0 || (first_row == rows)) return false;
  MoveTo(out, first_row, 1);
  if (!BlanksPlainly(pen_)) SetPen(out, TermPen{});
  out += kEraseBelow;
  return true;
}

void EscapeWriter::ScrollShown(int last_row) {
  for (int row = 1; row < last_row; ++row) {
    for (int column = 1; column <= kColumns; ++column)
      shown_[CellIndex(row, column)] = shown_[CellIndex(row + 1, column)];
  }
  for (int column = 1; column <= kColumns; ++column)
    shown_[CellIndex(last_row, column)] = TermCell{};
}

}  // namespace savings
