// One complete calculation typed key by key into build/savings on a
// pseudo-terminal: the bytes the terminal program writes for each key
// against the cells that changed on the libvterm screen (character, colour
// where it shows, underline, reverse video).
#include <cstdio>
#include <string>
#include <vector>

#include "frontends/terminal/testing/pty_session.h"

namespace {

using namespace std::chrono_literals;
using savings::PtySession;

// Flattens the screen row by row into 2000 strings, so equal indexes in two snapshots mean the
// same cell. A plain blank becomes " /-1/00" whatever its colour, which keeps an invisible colour
// change out of the count.
std::vector<std::string> Cells(savings::VtermScreen& screen) {
  std::vector<std::string> cells;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // A blank's colour cannot be seen unless it is underlined or reversed.
      std::string text = screen.CellText(row, column);
      VTermScreenCell cell = screen.Cell(row, column);
      bool seen = text != " " || cell.attrs.underline || cell.attrs.reverse;
      cells.push_back(text + "/" + std::to_string(seen ? screen.ForegroundIndex(row, column) : -1) +
                      "/" + std::to_string(cell.attrs.underline) +
                      std::to_string(cell.attrs.reverse));
    }
  }
  return cells;
}

// Walks by the length of `a`, so `b` must be at least as long; two results of Cells always match
// in length.
int Changed(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  int changed = 0;
  for (std::size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
  return changed;
}

}  // namespace

int main() {
  PtySession session(SAVINGS_EXE, {});
  // The first snapshot must hold the finished main menu: the wait ends once row 17 shows its text,
  // and the extra 200 ms lets the rest of that frame arrive instead of being charged to the first
  // step.
  session.PumpUntil(
      [&] { return session.screen().RowText(17).find("処理番号") != std::string::npos; });
  session.PumpFor(200ms);
  struct Step {
    const char* keys;
    const char* what;
  };
  const Step steps[] = {
      {"1", "main menu key 1: the annual menu"},
      {"1", "menu key 1: the final-amount screen"},
      {"1", "a digit typed into the principal field"},
      {"000", "three more digits"},
      {"\r", "RETURN: the echo and the next field"},
      {"5\r", "the rate and its echo"},
      {"10", "the years"},
      {"\r", "RETURN: the echo, the formula and the result block"},
      {"x", "the pause key: the command bar"},
  };
  std::size_t total_bytes = 0;
  int total_cells = 0;
  std::vector<std::string> before = Cells(session.screen());
  std::printf("%-52s %7s %7s\n", "step", "bytes", "cells");
  for (const Step& step : steps) {
    // bytes_read() is a running total, so a step's own bytes are the difference taken after its
    // last pump.
    std::size_t bytes = session.bytes_read();
    // The pause after each key gives it time to be drawn on its own: "000" is meant to cost three
    // updates, though a cell that changes more than once within the step counts once.
    for (const char* key = step.keys; *key != '\0'; ++key) {
      session.Type(std::string(1, *key));
      session.PumpFor(50ms);
    }
    session.PumpFor(150ms);
    std::vector<std::string> after = Cells(session.screen());
    std::size_t written = session.bytes_read() - bytes;
    int changed = Changed(before, after);
    std::printf("%-52s %7zu %7d\n", step.what, written, changed);
    total_bytes += written;
    total_cells += changed;
    before = after;
  }
  // The ratio divides the totals, so steps that change many cells weigh more than single digits.
  std::printf("%-52s %7zu %7d  (%.2f bytes per changed cell)\n", "whole calculation", total_bytes,
              total_cells, static_cast<double>(total_bytes) / total_cells);
  // Sent after the totals are printed, so the output of leaving the program is in no figure.
  session.Type("\x7f");
  session.WaitExit();
  return 0;
}
