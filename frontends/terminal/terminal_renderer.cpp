// The renderer: frames built and written, the console output after them, the
// last bytes, and the notices on a cleared screen.
#include "frontends/terminal/terminal_renderer.h"

#include "console/shift_jis.h"
#include "frontends/terminal/terminal_notices.h"

namespace savings {

namespace {

// Where the width query writes its character: row 2, so that the answer
// (CSI 2;2R or CSI 2;3R) is no key's sequence.
constexpr int kQueryRow = 2;
constexpr std::string_view kAskCursorPosition = "\x1b[6n";

}  // namespace

std::string TerminalRenderer::AmbiguousWidthQuery() {
  std::string query = "\x1b[" + std::to_string(kQueryRow) + ";1H";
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
  // Text alone is shown right either way.
  if ((columns == 2 || writer_.ambiguous_columns() == 2) && graphics_shown_) Invalidate();
  writer_.set_ambiguous_columns(columns);
}

void TerminalRenderer::Invalidate() {
  writer_.Invalidate();
  graphics_shown_ = false;
}

// A Shift-JIS terminal shows line drawing two columns wide, and so does a
// UTF-8 one that draws ambiguous characters wide.
bool TerminalRenderer::LineArtInPairs() const {
  return encoding_ == TextEncoding::kShiftJis || writer_.ambiguous_columns() == 2;
}

TermFrame TerminalRenderer::BuildFrame(const Console& console, bool with_graphics) {
  return frames_.Build(console, with_graphics, LineArtInPairs());
}

std::string TerminalRenderer::Render(const Console& console, int rows) {
  std::string out;
  if (!writer_.valid()) writer_.ClearScreen(out);
  std::string cells;
  writer_.DrawDifferences(cells, BuildFrame(console, !graphics_deferred_), rows, true);
  if (!graphics_deferred_) graphics_shown_ = true;
  // Cells written away from the cursor are written with the cursor hidden,
  // so that it never flickers across the screen.
  if (writer_.cursor_moved() && writer_.cursor_shown()) writer_.HideCursor(out);
  out += cells;
  // Until the terminal's widths are known, be sure: a wide glyph may have
  // moved the cursor.
  if (!cells.empty() && !writer_.ambiguous_columns())
    writer_.set_cursor(std::nullopt, std::nullopt);
  const TextScreen& text = console.text();
  writer_.PlaceCursor(out, console.cursor_mark(), text.cursor_row(), text.cursor_cell());
  return out;
}

// The console output moves down a row, no further than the terminal's last
// row, where the terminal scrolls instead.
void TerminalRenderer::NextConsoleRow(int terminal_rows) {
  if (console_row_ == terminal_rows)
    writer_.ScrollShown(terminal_rows < kRows ? terminal_rows : kRows);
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
      writer_.MoveTo(out, console_row_, kColumns);
      out += "\r\n";
      NextConsoleRow(rows);
      console_column_ = 1;
      writer_.set_cursor(std::nullopt, std::nullopt);
    }
  }
  writer_.MoveTo(out, console_row_, console_column_);
  writer_.SetPen(out, TermPen{});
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
      if (console_row_ <= kRows && column <= kColumns) writer_.ForgetShown(console_row_, column);
    }
    console_column_ += width;
  }
  writer_.set_cursor(console_row_,
                     console_column_ > columns ? std::nullopt : std::optional(console_column_));
  return out;
}

std::string TerminalRenderer::Finish(const Console& console, int rows) {
  TermFrame target = writer_.shown();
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
  std::string out;
  writer_.DrawDifferences(out, target, rows < kRows ? rows : kRows, !console_started_);
  writer_.ResetPen(out);
  writer_.DefaultCursorShape(out);
  if (console_started_) {
    writer_.MoveTo(out, console_row_, console_column_);
    if (console_column_ != 1) out += "\r\n";
  } else {
    writer_.MoveTo(out, console.text().cursor_row(), console.text().cursor_cell());
  }
  writer_.ShowCursor(out);
  return out;
}

std::string TerminalRenderer::Suspend(int rows) {
  std::string out;
  writer_.ResetPen(out);
  writer_.DefaultCursorShape(out);
  writer_.MoveTo(out, rows, 1);
  writer_.ShowCursor(out);
  Invalidate();
  return out;
}

std::string TerminalRenderer::TooSmall(int columns, int rows) {
  std::string out;
  writer_.ClearForNotice(out);
  return out + TooSmallNotice(encoding_, columns, rows);
}

std::string TerminalRenderer::LocaleNotice(std::string_view codeset, bool wait) {
  std::string out;
  writer_.ClearForNotice(out);
  return out + savings::LocaleNotice(codeset, wait);
}

}  // namespace savings
