// Frame building, the difference against the last frame, and the escape
// sequences that draw it.
#include "frontends/terminal/terminal_renderer.h"

#include "frontends/terminal/glyphs.h"

namespace savings {

namespace {

constexpr std::string_view kCsi = "\x1b[";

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
  return (cell.code == ' ' || cell.code == 0x8140) && !(cell.color & 8);
}

TerminalRenderer::Pen PenOf(std::uint8_t color) {
  return TerminalRenderer::Pen{static_cast<std::uint8_t>(color & 7), 0, (color & 8) != 0,
                               (color & 16) != 0};
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

void TerminalRenderer::Invalidate() {
  valid_ = false;
  row_ = column_ = 0;
  pen_.reset();
  cursor_shown_.reset();
  cursor_shape_ = -1;
}

void TerminalRenderer::AddTextCells(const TextScreen& text, Frame& frame) const {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = text.At(row, column);
      TermCell& out = frame[Index(row, column)];
      out.pen = PenOf(cell.color);
      bool wide = cell.part == CellPart::kLeft && column < kColumns &&
                  text.At(row, column + 1).part == CellPart::kRight;
      if (cell.part == CellPart::kRight) continue;         // filled with its left half, or a space
      if (cell.code == 0x8140 && wide && IsBlank(cell)) {  // two blank cells
        frame[Index(row, column + 1)].pen = out.pen;
        ++column;
        continue;
      }
      TermGlyph glyph =
          TextGlyph(wide ? cell.code : static_cast<SjisCode>(cell.code & 0xFF), encoding_);
      out.glyph = glyph.bytes;
      out.ambiguous = glyph.ambiguous;
      if (!wide) continue;
      out.span = 2;
      TermCell& right = frame[Index(row, column + 1)];
      right.glyph.clear();
      right.span = 0;
      right.pen = out.pen;
      ++column;
    }
  }
}

const Strokes& TerminalRenderer::CellStrokes(const GraphicsPlane& plane, int row, int column,
                                             int cells) {
  if (plane.version() != plane_version_) {
    strokes_known_.fill(false);
    pair_known_.fill(false);
    plane_version_ = plane.version();
  }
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

// Lines in cells without text become line-drawing characters; a line through
// a cell with text becomes its underline. Nothing else about the text
// changes. A Shift-JIS terminal shows line drawing two columns wide, so
// there it takes two blank cells at a time, and a lone blank cell gets an
// ASCII stand-in; so does column 80, where a line-drawing character that the
// terminal showed wide would wrap.
void TerminalRenderer::AddGraphics(const Console& console, Frame& frame) {
  const GraphicsPlane& plane = console.graphics();
  const TextScreen& text = console.text();
  bool sjis = encoding_ == TerminalEncoding::kShiftJis;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      TermCell& cell = frame[Index(row, column)];
      const Strokes& strokes = CellStrokes(plane, row, column, 1);
      if (!IsBlank(text.At(row, column))) {
        if (!strokes.horizontal) continue;
        int left = cell.span == 0 ? column - 1 : column;
        TermCell& owner = frame[Index(row, left)];
        if (owner.pen.underline == 0)
          owner.pen.underline = static_cast<std::uint8_t>(strokes.color + 1);
        owner.graphic = true;
        if (owner.span == 2) frame[Index(row, left + 1)].pen.underline = owner.pen.underline;
        continue;
      }
      bool pair = sjis && column % 2 == 1 && column < kColumns && IsBlank(text.At(row, column + 1));
      if (pair) {
        const Strokes& both = CellStrokes(plane, row, column, 2);
        if (!both.any()) {
          ++column;
          continue;
        }
        cell = TermCell{DrawnGlyph(BoxCharacter(both, true), encoding_).bytes, 2, false, true,
                        Pen{both.color}};
        frame[Index(row, column + 1)] = TermCell{"", 0, false, true, Pen{both.color}};
        ++column;
        continue;
      }
      if (!strokes.any()) continue;
      if (sjis || column == kColumns) {
        cell = TermCell{std::string(1, AsciiLine(strokes)), 1, false, true, Pen{strokes.color}};
      } else {
        TermGlyph glyph = DrawnGlyph(BoxCharacter(strokes, false), encoding_);
        cell = TermCell{glyph.bytes, 1, glyph.ambiguous, true, Pen{strokes.color}};
      }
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
  if (row == row_ && column == column_) return;
  out += kCsi;
  if (row == row_) {
    AppendNumber(out, column);
    out += 'G';
  } else {
    AppendNumber(out, row);
    out += ';';
    AppendNumber(out, column);
    out += 'H';
  }
  row_ = row;
  column_ = column;
}

void TerminalRenderer::SetPen(std::string& out, const Pen& pen) {
  if (pen_ == pen) return;
  out += kCsi;
  out += pen.color == 0 ? "0;30" : "0;9" + std::to_string(Ansi(pen.color));
  out += ";40";
  if (pen.reverse) out += ";7";
  if (pen.blink) out += ";5";
  if (pen.underline) {
    // The underline colour as a sub-parameter, which terminals that do not
    // know it skip as a whole.
    std::uint8_t color = static_cast<std::uint8_t>(pen.underline - 1);
    out += ";4;58:5:";
    AppendNumber(out, color == 0 ? 0 : 8 + Ansi(color));
  }
  out += 'm';
  pen_ = pen;
}

// An ambiguous full-width character is written after a space in its right
// cell, so that a terminal showing it one column wide leaves that cell
// blank; after any ambiguous character the column is unknown until placed.
void TerminalRenderer::WriteCell(std::string& out, int row, int column, const TermCell& cell) {
  if (cell.ambiguous && cell.span == 2) {
    MoveTo(out, row, column + 1);
    SetPen(out, cell.pen);
    out += ' ';
    ++column_;
  }
  MoveTo(out, row, column);
  SetPen(out, cell.pen);
  out += cell.glyph;
  column_ = cell.ambiguous || column + cell.span > kColumns ? 0 : column + cell.span;
}

std::string TerminalRenderer::DrawDifferences(const Frame& target, int rows) {
  std::string out;
  for (int row = 1; row <= rows; ++row) {
    // A cell after an ambiguous one is written again: a terminal that showed
    // that character wide has covered it.
    bool rewrite_next = false;
    for (int column = 1; column <= kColumns; ++column) {
      int i = Index(row, column);
      const TermCell& cell = target[i];
      if (cell.span == 0) continue;
      bool changed = !valid_ || rewrite_next || cell != last_[i] ||
                     (cell.span == 2 && target[i + 1] != last_[i + 1]);
      rewrite_next = false;
      if (!changed) continue;
      WriteCell(out, row, column, cell);
      rewrite_next = cell.ambiguous && cell.span == 1;
    }
  }
  last_ = target;
  valid_ = true;
  return out;
}

void TerminalRenderer::PlaceCursor(std::string& out, const Console& console, bool cells_written) {
  CursorMark mark = console.cursor_mark();
  if (mark == CursorMark::kHidden) {
    if (cursor_shown_ != false) out += "\x1b[?25l";
    cursor_shown_ = false;
    return;
  }
  // DECSCUSR: blinking block, or blinking underline for insert mode.
  int shape = mark == CursorMark::kBlock ? 1 : 3;
  if (shape != cursor_shape_) {
    out += kCsi;
    AppendNumber(out, shape);
    out += " q";
    cursor_shape_ = shape;
  }
  if (cells_written) row_ = 0;  // be sure: a wide glyph may have moved it
  MoveTo(out, console.text().cursor_row(), console.text().cursor_cell());
  if (cursor_shown_ != true) out += "\x1b[?25h";
  cursor_shown_ = true;
}

std::string TerminalRenderer::Render(const Console& console, int rows) {
  std::string out;
  if (!valid_) out += "\x1b[0;40m\x1b[?25l\x1b[H\x1b[2J";
  if (!valid_) cursor_shown_ = false;
  std::string cells = DrawDifferences(BuildFrame(console, true), rows);
  // The cursor is hidden while cells are written, so it never flickers
  // across the screen.
  if (!cells.empty() && cursor_shown_ == true) {
    out += "\x1b[?25l";
    cursor_shown_ = false;
  }
  out += cells;
  PlaceCursor(out, console, !cells.empty());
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
      row_ = column_ = 0;
    }
  }
  MoveTo(out, console_row_, console_column_);
  SetPen(out, Pen{});
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    auto byte = static_cast<std::uint8_t>(sjis[i]);
    if (byte == '\r') {
      console_column_ = 1;
      out += '\r';
      continue;
    }
    if (byte == '\n') {
      NextConsoleRow(rows);
      out += '\n';
      continue;
    }
    bool two = IsLeadByte(byte) && i + 1 < sjis.size();
    SjisCode code =
        two ? static_cast<SjisCode>(byte << 8 | static_cast<std::uint8_t>(sjis[i + 1])) : byte;
    i += two ? 1 : 0;
    int width = two ? 2 : 1;
    if (console_column_ + width - 1 > columns) {  // the terminal wraps
      NextConsoleRow(rows);
      console_column_ = 1;
    }
    out += TextGlyph(code, encoding_).bytes;
    for (int c = console_column_; c < console_column_ + width; ++c) {
      if (console_row_ <= kRows && c <= kColumns) last_[Index(console_row_, c)] = TermCell{};
    }
    console_column_ += width;
  }
  row_ = console_row_;
  column_ = console_column_ > columns ? 0 : console_column_;
  return out;
}

std::string TerminalRenderer::Finish(const Console& console, int rows) {
  Frame target = last_;
  if (console_started_) {
    for (TermCell& cell : target) {
      if (!cell.graphic) continue;
      cell = cell.pen.underline ? TermCell{cell.glyph, cell.span, cell.ambiguous, false, cell.pen}
                                : TermCell{};
      cell.pen.underline = 0;
    }
  } else {
    target = BuildFrame(console, false);
  }
  std::string out = DrawDifferences(target, rows < kRows ? rows : kRows);
  out += "\x1b[0m\x1b[0 q";
  if (console_started_) {
    MoveTo(out, console_row_, console_column_);
    if (console_column_ != 1) out += "\r\n";
  } else {
    MoveTo(out, console.text().cursor_row(), console.text().cursor_cell());
  }
  out += "\x1b[?25h";
  return out;
}

std::string TerminalRenderer::TooSmall(int columns, int rows) {
  Invalidate();
  std::string message = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  std::string_view japanese = "端末を 80x24 以上に広げてください";
  message += encoding_ == TerminalEncoding::kUtf8 ? std::string(japanese) : Utf8ToSjis(japanese);
  message += "\r\nTerminal " + std::to_string(columns) + "x" + std::to_string(rows) +
             " is too small: 80x24 needed.";
  cursor_shown_ = false;
  return message;
}

std::string TerminalRenderer::LocaleNotice(std::string_view codeset, bool wait) {
  Invalidate();
  std::string message = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  message += "The locale's character set is " + std::string(codeset) +
             ": it cannot show Japanese.\r\n"
             "The calculator draws its screen in UTF-8. For a clean screen, start it with\r\n"
             "a UTF-8 or Shift-JIS locale, for example LANG=C.UTF-8 or LANG=ja_JP.UTF-8.\r\n";
  if (wait) message += "Press any key to go on.";
  cursor_shown_ = false;
  return message;
}

}  // namespace savings
