// For comparison only: an ncurses program that shows, key by key, the same
// frames as the terminal program (the cells its frame builder makes of the
// console, line art in cells one column wide), so that the bytes ncurses
// writes for a session can be set beside the terminal program's. Keys come
// from the terminal one at a time; the program ends as the screens end.
#include <curses.h>

#include <clocale>
#include <string>

#include "console/console.h"
#include "console/scripted_platform.h"
#include "frontends/terminal/terminal_frame.h"
#include "program/program.h"

namespace {

using savings::TermCell;
using savings::TermFrame;

// Colour numbers name blue, green, red by bits 0, 1, 2; curses colours
// name red, green, blue. The bright ones, as the terminal program draws.
short CursesColor(int color) {
  constexpr short kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  short ansi = kAnsi[color & 7];
  return color == 0 || COLORS < 16 ? ansi : static_cast<short>(8 + ansi);
}

void DrawFrame(const TermFrame& frame, const savings::Console& console) {
  for (int row = 1; row <= savings::kRows; ++row) {
    for (int column = 1; column <= savings::kColumns; ++column) {
      const TermCell& cell = frame[savings::CellIndex(row, column)];
      if (cell.span == 0) continue;
      attr_t attrs = COLOR_PAIR(1 + cell.pen.color);
      if (cell.pen.underline) attrs |= A_UNDERLINE;
      if (cell.pen.reverse) attrs |= A_REVERSE;
      if (cell.pen.blink) attrs |= A_BLINK;
      attrset(attrs);
      mvaddstr(row - 1, column - 1, cell.glyph.c_str());
    }
  }
  savings::CursorMark mark = console.cursor_mark();
  curs_set(mark == savings::CursorMark::kHidden ? 0 : mark == savings::CursorMark::kBlock ? 2 : 1);
  move(console.text().cursor_row() - 1, console.text().cursor_cell() - 1);
  refresh();
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  nonl();  // RETURN is CR, as the screens take it
  noecho();
  start_color();
  for (short color = 0; color < 8; ++color)
    init_pair(static_cast<short>(1 + color), CursesColor(color), COLOR_BLACK);
  // White on black is the background, cleared as a whole where the terminal
  // can, as the terminal program clears in black.
  bkgd(COLOR_PAIR(1 + 7));
  savings::ScriptedPlatform platform;
  savings::Console console(platform);
  savings::FrameBuilder frames(savings::TextEncoding::kUtf8);
  platform.on_wait = [&](const savings::Console& shown) {
    if (platform.keys_left() > 0) return;
    DrawFrame(frames.Build(shown, true, false), shown);
    int key = getch();
    if (key != ERR) platform.Type(std::string(1, static_cast<char>(key)));
  };
  int status = savings::RunProgram(console);
  endwin();
  return status;
}
