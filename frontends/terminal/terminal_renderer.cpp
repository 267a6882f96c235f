// Frame building, the difference against the last frame, and the escape
// sequences that draw it.
#include "frontends/terminal/terminal_renderer.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace savings {

namespace {

// The escape sequences the renderer writes.
constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";  // home, then erase it all
constexpr std::string_view kResetPen = "\x1b[0m";
constexpr std::string_view kBlackBackground = "\x1b[0;40m";
constexpr std::string_view kEraseRestOfRow = "\x1b[K";
constexpr std::string_view kDefaultCursorShape = "\x1b[0 q";
constexpr std::string_view kAskCursorPosition = "\x1b[6n";
// DECSCUSR shapes: blinking block, blinking underline.
constexpr int kBlockShape = 1, kUnderlineShape = 3;

// Where the width query writes its character: row 2, so that the answer
// (CSI 2;2R or CSI 2;3R) is no key's sequence.
constexpr int kQueryRow = 2;

int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }

// Colour numbers name blue, green, red by bits 0, 1, 2; ANSI colours name
// red, green, blue by bits 0, 1, 2.
int Ansi(std::uint8_t color) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[color & 7];
}

// A blank cell shows the graphics plane: a space, or a full-width space, not
// in reverse video.
bool IsBlank(const Cell& cell) {
  return (cell.code == ' ' || cell.code == kFullWidthSpace) && !(cell.color & 8);
}

TerminalRenderer::Pen PenOf(std::uint8_t color) {
  return TerminalRenderer::Pen{.color = static_cast<std::uint8_t>(color & 7),
                               .reverse = (color & 8) != 0,
                               .blink = (color & 16) != 0};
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
std::string Sgr(const std::optional<TerminalRenderer::Pen>& from, const TerminalRenderer::Pen& to,
                std::optional<std::uint8_t>& underline_color) {
  using Pen = TerminalRenderer::Pen;
  auto build = [&to](const Pen* base, std::optional<std::uint8_t>& color_register) {
    std::string params;
    auto add = [&params](std::string_view p) {
      if (!params.empty()) params += ';';
      params += p;
    };
    const Pen reset{.color = 0xFF};  // after a reset: no colour of ours, nothing on
    const Pen& old = base ? *base : reset;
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

}  // namespace

std::string TerminalRenderer::AmbiguousWidthQuery() {
  std::string query = std::string(kCsi) + std::to_string(kQueryRow) + ";1H";
  AppendUtf8(query, 0x2500);
  query += kAskCursorPosition;
  return query;
}

std::optional<int> TerminalRenderer::AmbiguousColumns(int row, int column) {
  if (row != kQueryRow || column < 2 || column > 3) return std::nullopt;
  return column - 1;
}

void TerminalRenderer::set_ambiguous_columns(std::optional<int> columns) {
  // Line drawing goes in pairs of cells where it is two columns wide, and
  // what the terminal showed of it before is not known: the next frame is
  // drawn whole. One column wide, the frame is the same, drawn as runs.
  if (columns == 2 || ambiguous_columns_ == 2) Invalidate();
  ambiguous_columns_ = columns;
}

void TerminalRenderer::Invalidate() {
  valid_ = false;
  cursor_ = Position{};
  pen_.reset();
  underline_color_.reset();
  cursor_shown_.reset();
  cursor_shape_.reset();
}

void TerminalRenderer::AddTextCells(const TextScreen& text, Frame& frame) const {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = text.At(row, column);
      TermCell& out = frame[Index(row, column)];
      Pen pen = PenOf(cell.color);
      out.pen = pen;
      bool wide = cell.part == CellPart::kLeft && column < kColumns &&
                  text.At(row, column + 1).part == CellPart::kRight;
      if (cell.part == CellPart::kRight) continue;  // a right half left alone shows a space
      if (wide && cell.code == kFullWidthSpace && IsBlank(cell)) {  // two blank cells
        frame[Index(row, column + 1)].pen = pen;
        ++column;
        continue;
      }
      TermGlyph glyph =
          TextGlyph(wide ? cell.code : static_cast<SjisCode>(cell.code & 0xFF), encoding_);
      if (!wide) {
        out = TermCell{.glyph = glyph.bytes, .width = glyph.width, .pen = pen};
        continue;
      }
      out = TermCell{.glyph = glyph.bytes, .span = 2, .width = glyph.width, .pen = pen};
      frame[Index(row, column + 1)] = TermCell{.glyph = "", .span = 0, .pen = pen};
      ++column;
    }
  }
}

void TerminalRenderer::ForgetStaleStrokes(const GraphicsPlane& plane) {
  for (int row = 1; row <= kRows; ++row) {
    // The strokes of a row read one pixel beyond its band, above and below.
    std::uint64_t version = plane.band_version(row - 1);
    if (row > 1) version = std::max(version, plane.band_version(row - 2));
    if (row < kRows) version = std::max(version, plane.band_version(row));
    if (strokes_version_[row - 1] == version) continue;
    strokes_version_[row - 1] = version;
    std::fill_n(strokes_known_.begin() + Index(row, 1), kColumns, false);
    std::fill_n(pair_known_.begin() + Index(row, 1), kColumns, false);
  }
}

const Strokes& TerminalRenderer::CellStrokes(const GraphicsPlane& plane, int row, int column,
                                             int cells) {
  auto& known = cells == 1 ? strokes_known_ : pair_known_;
  auto& cache = cells == 1 ? strokes_ : pair_strokes_;
  int i = Index(row, column);
  if (!known[i]) {
    cache[i] = ReadStrokes(plane, (column - 1) * kCellWidth, (row - 1) * kCellHeight,
                           cells * kCellWidth, kCellHeight);
    known[i] = true;
  }
  return cache[i];
}

// A Shift-JIS terminal shows line drawing two columns wide, and so does a
// UTF-8 one that draws ambiguous characters wide.
bool TerminalRenderer::LineArtInPairs() const {
  return encoding_ == TerminalEncoding::kShiftJis || ambiguous_columns_ == 2;
}

// A line through a cell with text becomes the text's underline; nothing else
// about the text changes.
void TerminalRenderer::UnderlineText(Frame& frame, int row, int column,
                                     const Strokes& strokes) const {
  int left = frame[Index(row, column)].span == 0 ? column - 1 : column;
  TermCell& owner = frame[Index(row, left)];
  if (owner.pen.underline == 0) owner.pen.underline = static_cast<std::uint8_t>(strokes.color + 1);
  owner.graphic = true;
  if (owner.span == 2) frame[Index(row, left + 1)].pen.underline = owner.pen.underline;
}

// Two blank cells that show their lines as one two-column character (single
// lines only in Shift-JIS, which has no double forms).
void TerminalRenderer::DrawLineArtPair(Frame& frame, int row, int column,
                                       const Strokes& strokes) const {
  if (!strokes.any()) return;
  TermGlyph glyph =
      DrawnGlyph(BoxCharacter(strokes, encoding_ == TerminalEncoding::kShiftJis), encoding_);
  Pen pen{.color = strokes.color};
  frame[Index(row, column)] =
      TermCell{.glyph = glyph.bytes, .span = 2, .width = glyph.width, .graphic = true, .pen = pen};
  frame[Index(row, column + 1)] = TermCell{.glyph = "", .span = 0, .graphic = true, .pen = pen};
}

// One blank cell with lines: a line-drawing character, or an ASCII stand-in
// where line drawing goes in pairs, and in column 80, where a line-drawing
// character that the terminal showed wide would wrap.
void TerminalRenderer::DrawLineArtCell(Frame& frame, int row, int column,
                                       const Strokes& strokes) const {
  Pen pen{.color = strokes.color};
  if (LineArtInPairs() || column == kColumns) {
    frame[Index(row, column)] =
        TermCell{.glyph = std::string(1, AsciiLine(strokes)), .graphic = true, .pen = pen};
    return;
  }
  TermGlyph glyph = DrawnGlyph(BoxCharacter(strokes, false), encoding_);
  frame[Index(row, column)] =
      TermCell{.glyph = glyph.bytes, .width = glyph.width, .graphic = true, .pen = pen};
}

void TerminalRenderer::AddGraphics(const Console& console, Frame& frame) {
  const GraphicsPlane& plane = console.graphics();
  const TextScreen& text = console.text();
  ForgetStaleStrokes(plane);
  bool pairs = LineArtInPairs();
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Strokes& strokes = CellStrokes(plane, row, column, 1);
      if (!IsBlank(text.At(row, column))) {
        if (strokes.horizontal) UnderlineText(frame, row, column, strokes);
        continue;
      }
      if (pairs && column % 2 == 1 && column < kColumns && IsBlank(text.At(row, column + 1))) {
        DrawLineArtPair(frame, row, column, CellStrokes(plane, row, column, 2));
        ++column;
        continue;
      }
      if (strokes.any()) DrawLineArtCell(frame, row, column, strokes);
    }
  }
}

TerminalRenderer::Frame TerminalRenderer::BuildFrame(const Console& console, bool with_graphics) {
  Frame frame{};
  AddTextCells(console.text(), frame);
  if (with_graphics) AddGraphics(console, frame);
  return frame;
}

void TerminalRenderer::MoveTo(std::string& out, int row, int column) {
  if (cursor_.row == row && cursor_.column == column) return;
  out += Move(cursor_.row, cursor_.column, row, column);
  cursor_ = Position{row, column};
  cursor_moved_ = true;
}

void TerminalRenderer::SetPen(std::string& out, const Pen& pen) {
  if (pen_ == pen) return;
  out += Sgr(pen_, pen, underline_color_);
  pen_ = pen;
}

std::optional<int> TerminalRenderer::Columns(const TermCell& cell) const {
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
void TerminalRenderer::WriteCell(std::string& out, int row, int column, const TermCell& cell) {
  std::optional<int> columns = Columns(cell);
  if (!columns && cell.span == 2) {
    MoveTo(out, row, column + 1);
    SetPen(out, cell.pen);
    out += ' ';
    cursor_.column = column + 2 <= kColumns ? std::optional(column + 2) : std::nullopt;
  }
  MoveTo(out, row, column);
  SetPen(out, cell.pen);
  out += cell.glyph;
  if (columns && *columns < cell.span) out += ' ';
  int next = column + cell.span;
  // Past column 80 the terminal waits to wrap: the column is not known. A
  // glyph of unknown width leaves it unknown too, and in column 80, where
  // one drawn wide wraps first, the row as well.
  cursor_.column = columns && next <= kColumns ? std::optional(next) : std::nullopt;
  if (!columns && column == kColumns) cursor_.row.reset();
}

bool TerminalRenderer::Changed(const Frame& target, int row, int column) const {
  int i = Index(row, column);
  const TermCell& cell = target[i];
  return !valid_ || cell != last_[i] || (cell.span == 2 && target[i + 1] != last_[i + 1]);
}

void TerminalRenderer::BridgeTo(std::string& out, const Frame& target, int row, int column) {
  if (cursor_.row != row || !cursor_.column || *cursor_.column >= column || !pen_) return;
  std::string bridge;
  for (int c = *cursor_.column; c < column;) {
    const TermCell& cell = target[Index(row, c)];
    if (cell.span == 0 || c + cell.span > column || cell.pen != *pen_ || Columns(cell) != cell.span)
      return;
    bridge += cell.glyph;
    c += cell.span;
  }
  if (bridge.size() >= Move(cursor_.row, cursor_.column, row, column).size()) return;
  out += bridge;
  cursor_ = Position{row, column};
}

void TerminalRenderer::DrawRowCells(std::string& out, const Frame& target, int row, int first,
                                    int last, bool& rewrite) {
  for (int column = first; column <= last; ++column) {
    const TermCell& cell = target[Index(row, column)];
    if (cell.span == 0) continue;
    // A cell after one of unknown width is written again: a terminal that
    // showed that character wide has covered it.
    bool changed = rewrite || Changed(target, row, column);
    rewrite = false;
    if (!changed) continue;
    BridgeTo(out, target, row, column);
    WriteCell(out, row, column, cell);
    rewrite = !Columns(cell) && cell.span == 1;
  }
}

void TerminalRenderer::DrawBlankRest(std::string& out, const Frame& target, int row, int column,
                                     bool rewrite) {
  bool any = rewrite;
  for (int c = column; c <= kColumns && !any; ++c) any = Changed(target, row, c);
  if (!any) return;
  auto saved = std::tuple(cursor_, pen_, cursor_moved_);
  std::string written;
  DrawRowCells(written, target, row, column, kColumns, rewrite);
  auto after_writing = std::tuple(cursor_, pen_, cursor_moved_);
  std::tie(cursor_, pen_, cursor_moved_) = saved;
  std::string erased;
  MoveTo(erased, row, column);
  SetPen(erased, Pen{});
  erased += kEraseRestOfRow;
  if (written.size() <= erased.size()) {
    std::tie(cursor_, pen_, cursor_moved_) = after_writing;
    out += written;
  } else {
    out += erased;
  }
}

std::string TerminalRenderer::DrawDifferences(const Frame& target, int rows, bool erase) {
  std::string out;
  cursor_moved_ = false;
  const TermCell blank{};
  for (int row = 1; row <= rows; ++row) {
    int blank_from = kColumns + 1;
    while (erase && blank_from > 1 && target[Index(row, blank_from - 1)] == blank) --blank_from;
    bool rewrite = false;
    DrawRowCells(out, target, row, 1, blank_from - 1, rewrite);
    if (blank_from <= kColumns) DrawBlankRest(out, target, row, blank_from, rewrite);
  }
  last_ = target;
  valid_ = true;
  return out;
}

void TerminalRenderer::PlaceCursor(std::string& out, const Console& console) {
  CursorMark mark = console.cursor_mark();
  if (mark == CursorMark::kHidden) {
    if (cursor_shown_ != false) out += kHideCursor;
    cursor_shown_ = false;
    return;
  }
  int shape = mark == CursorMark::kBlock ? kBlockShape : kUnderlineShape;
  if (shape != cursor_shape_) {
    out += Sequence(shape, ' ');
    out += 'q';
    cursor_shape_ = shape;
  }
  MoveTo(out, console.text().cursor_row(), console.text().cursor_cell());
  if (cursor_shown_ != true) out += kShowCursor;
  cursor_shown_ = true;
}

std::string TerminalRenderer::Render(const Console& console, int rows) {
  std::string out;
  if (!valid_) {
    // The cleared screen is blank cells: only what is not blank is drawn.
    out += kBlackBackground;
    pen_.reset();
    underline_color_.reset();
    out += kHideCursor;
    out += kClearScreen;
    cursor_shown_ = false;
    cursor_ = Position{1, 1};
    last_.fill(TermCell{});
    valid_ = true;
  }
  std::string cells = DrawDifferences(BuildFrame(console, true), rows, true);
  // Cells written away from the cursor are written with the cursor hidden,
  // so that it never flickers across the screen.
  if (cursor_moved_ && cursor_shown_ == true) {
    out += kHideCursor;
    cursor_shown_ = false;
  }
  out += cells;
  // Until the terminal's widths are known, be sure: a wide glyph may have
  // moved the cursor.
  if (!cells.empty() && !ambiguous_columns_) cursor_ = Position{};
  PlaceCursor(out, console);
  return out;
}

void TerminalRenderer::ScrollLastFrame(int terminal_rows) {
  int last_row = terminal_rows < kRows ? terminal_rows : kRows;
  for (int row = 1; row < last_row; ++row) {
    for (int column = 1; column <= kColumns; ++column)
      last_[Index(row, column)] = last_[Index(row + 1, column)];
  }
  for (int column = 1; column <= kColumns; ++column) last_[Index(last_row, column)] = TermCell{};
}

// The console output moves down a row, no further than the terminal's last
// row, where the terminal scrolls instead.
void TerminalRenderer::NextConsoleRow(int terminal_rows) {
  if (console_row_ == terminal_rows) ScrollLastFrame(terminal_rows);
  console_row_ = console_row_ < terminal_rows ? console_row_ + 1 : terminal_rows;
}

std::string TerminalRenderer::ConsoleText(std::string_view sjis, const Console& console, int rows,
                                          int columns) {
  std::string out;
  if (!console_started_) {
    out = Render(console, rows < kRows ? rows : kRows);
    console_started_ = true;
    console_row_ = console.text().cursor_row();
    console_column_ = console.text().cursor_column();
    if (console_column_ > kColumns) {  // past the end of the row: the next row
      MoveTo(out, console_row_, kColumns);
      out += "\r\n";
      NextConsoleRow(rows);
      console_column_ = 1;
      cursor_ = Position{};
    }
  }
  MoveTo(out, console_row_, console_column_);
  SetPen(out, Pen{});
  for (std::size_t i = 0; i < sjis.size();) {
    const SjisChar c = CharacterAt(sjis, i);
    i += c.length;
    if (c.code == '\r') {
      console_column_ = 1;
      out += '\r';
      continue;
    }
    if (c.code == '\n') {
      NextConsoleRow(rows);
      out += '\n';
      continue;
    }
    int width = static_cast<int>(c.length);
    if (console_column_ + width - 1 > columns) {  // the terminal wraps
      NextConsoleRow(rows);
      console_column_ = 1;
    }
    out += TextGlyph(c.code, encoding_).bytes;
    for (int column = console_column_; column < console_column_ + width; ++column) {
      if (console_row_ <= kRows && column <= kColumns)
        last_[Index(console_row_, column)] = TermCell{};
    }
    console_column_ += width;
  }
  cursor_ = Position{console_row_,
                     console_column_ > columns ? std::nullopt : std::optional(console_column_)};
  return out;
}

std::string TerminalRenderer::Finish(const Console& console, int rows) {
  Frame target = last_;
  if (console_started_) {
    for (TermCell& cell : target) {
      if (!cell.graphic) continue;
      if (cell.pen.underline) {
        cell.graphic = false;
      } else {
        cell = TermCell{};
      }
      cell.pen.underline = 0;
    }
  } else {
    target = BuildFrame(console, false);
  }
  // After console output a row may hold text past column 80 on a wider
  // terminal, which erasing the row's rest would take too.
  std::string out = DrawDifferences(target, rows < kRows ? rows : kRows, !console_started_);
  out += kResetPen;
  pen_.reset();
  underline_color_.reset();
  out += kDefaultCursorShape;
  if (console_started_) {
    MoveTo(out, console_row_, console_column_);
    if (console_column_ != 1) out += "\r\n";
  } else {
    MoveTo(out, console.text().cursor_row(), console.text().cursor_cell());
  }
  out += kShowCursor;
  return out;
}

std::string TerminalRenderer::TooSmall(int columns, int rows) {
  Invalidate();
  std::string message =
      std::string(kResetPen) + std::string(kHideCursor) + std::string(kClearScreen);
  std::string_view japanese = "端末を 80x24 以上に広げてください";
  message += encoding_ == TerminalEncoding::kUtf8 ? std::string(japanese) : Utf8ToSjis(japanese);
  message += "\r\nTerminal " + std::to_string(columns) + "x" + std::to_string(rows) +
             " is too small: 80x24 needed.";
  cursor_shown_ = false;
  return message;
}

std::string TerminalRenderer::LocaleNotice(std::string_view codeset, bool wait) {
  Invalidate();
  std::string message =
      std::string(kResetPen) + std::string(kHideCursor) + std::string(kClearScreen);
  message += "The locale's character set is " + std::string(codeset) +
             ": it cannot show Japanese.\r\n"
             "The calculator draws its screen in UTF-8. For a clean screen, start it with\r\n"
             "a UTF-8 or Shift-JIS locale, for example LANG=C.UTF-8 or LANG=ja_JP.UTF-8.\r\n";
  if (wait) message += "Press any key to go on.";
  cursor_shown_ = false;
  return message;
}

}  // namespace savings
