// The bytes the terminal program writes for each step of a calculation
// session, against the cells that changed on the terminal (libvterm) and
// against a model of the least bytes that could bring the terminal from one
// picture to the next: each changed cell's UTF-8, the cheapest cursor moves
// between them (or the unchanged cells between written again where that is
// shorter), erasing where a run of blanks or a row's rest is cheaper that way,
// and, in the second figure, the shortest colour changes. The model chooses
// greedily, cell after cell: the program can do better than it in a step. Beside them the
// same frames shown by an ncurses program (NCURSES_FRAMES). The terminal
// answers the width question one column wide, two columns wide, or never.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frontends/terminal/testing/pty_session.h"

namespace {

using namespace std::chrono_literals;
using savings::PtySession;

constexpr int kRows = 25, kColumns = 80;

// A cell as it looks: its character, and the colour it shows in unless it is
// a blank without underline or reverse video, whose colour cannot be seen.
struct Look {
  std::string text;  // "" for the right half of a wide character
  int color = -1;
  bool underline = false, reverse = false;
  bool Blank() const { return text == " " && !underline && !reverse; }
  friend bool operator==(const Look&, const Look&) = default;
};

using Picture = std::vector<Look>;

Picture Snapshot(PtySession& session) {
  Picture picture;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      Look look;
      look.text = session.screen().CellText(row, column);
      VTermScreenCell cell = session.screen().Cell(row, column);
      look.underline = cell.attrs.underline != 0;
      look.reverse = cell.attrs.reverse != 0;
      if (!look.Blank()) look.color = session.screen().ForegroundIndex(row, column);
      picture.push_back(look);
    }
  }
  return picture;
}

const Look& At(const Picture& p, int row, int column) {
  return p[(row - 1) * kColumns + column - 1];
}

std::size_t Digits(int n) { return std::to_string(n).size(); }

// The shortest bytes that move the cursor from (r0, c0) to (r, c).
std::size_t MoveBytes(int r0, int c0, int r, int c) {
  if (r0 == r && c0 == c) return 0;
  std::size_t best = 3 + Digits(r) + (c == 1 ? 0 : 1 + Digits(c));  // CUP
  if (r0 == r) {
    if (c == 1) best = std::min<std::size_t>(best, 1);       // CR
    if (c == c0 - 1) best = std::min<std::size_t>(best, 1);  // BS
    best = std::min(best, 3 + (c == 1 ? 0 : Digits(c)));     // CHA
    int n = c > c0 ? c - c0 : c0 - c;
    best = std::min(best, 3 + (n == 1 ? 0 : Digits(n)));  // CUF, CUB
  } else if (r == r0 + 1) {
    best = std::min(best, 2 + (c == 1 ? 0 : 3 + (c == 2 ? 0 : Digits(c - 1))));  // CR LF, CUF
    if (c == c0) best = std::min<std::size_t>(best, 3);                          // CUD
  }
  return best;
}

// The shortest SGR that changes the pen from `from` to `to`.
std::size_t ColourBytes(const Look& from, const Look& to) {
  std::size_t params = 0, count = 0;
  auto add = [&](std::size_t bytes) {
    params += bytes;
    ++count;
  };
  if (from.color != to.color) add(2);
  if (from.underline != to.underline) add(to.underline ? 1 : 2);
  if (from.reverse != to.reverse) add(to.reverse ? 1 : 2);
  return count == 0 ? 0 : 3 + params + (count - 1);
}

// Where the cursor stands before and after a step; row 0 where it is hidden
// after (wherever it is left then costs nothing).
struct Cursors {
  int row = 1, column = 1, end_row = 0, end_column = 0;
};

// The least bytes from `before` to `after`, the cursor moved as `cursors`
// says; with `colours`, the colour changes counted.
std::size_t LeastBytes(const Picture& before, const Picture& after, const Cursors& cursors,
                       bool colours) {
  std::size_t bytes = 0;
  int r = cursors.row, c = cursors.column;
  Look pen;
  pen.color = -2;
  auto changed = [&](int row, int column) {
    if (At(after, row, column).Blank() && At(before, row, column).Blank()) return false;
    return !(At(after, row, column) == At(before, row, column));
  };
  auto move = [&](int row, int column) { return MoveBytes(r, c, row, column); };
  for (int row = 1; row <= kRows; ++row) {
    int rest = kColumns + 1;  // the first column of the row's blank rest
    while (rest > 1 && At(after, row, rest - 1).Blank()) --rest;
    for (int column = 1; column <= kColumns; ++column) {
      const Look& cell = At(after, row, column);
      if (cell.text.empty() || !changed(row, column)) continue;
      if (column >= rest) {  // erase the rest of the row
        bytes += move(row, column) + 3;
        r = row, c = column;
        break;
      }
      // The unchanged cells between written again, or a move.
      std::size_t bridge = 0;
      bool can_bridge = r == row && c < column;
      for (int k = c; can_bridge && k < column; ++k) {
        const Look& between = At(after, row, k);
        can_bridge = !between.text.empty() &&
                     (!colours || between.Blank() || between == pen || between.color == pen.color);
        bridge += between.text.size();
      }
      bytes += can_bridge ? std::min(bridge, move(row, column)) : move(row, column);
      // A run of changed blanks: written, or erased and moved over.
      int end = column;
      while (end <= kColumns && At(after, row, end).Blank() && changed(row, end)) ++end;
      int blanks = end - column;
      if (blanks > 0) {
        // Erasing (ECH) leaves the cursor at the run's start.
        std::size_t erase = 3 + (blanks == 1 ? 0 : Digits(blanks));
        bool erased = erase < static_cast<std::size_t>(blanks);
        bytes += erased ? erase : static_cast<std::size_t>(blanks);
        r = row, c = erased ? column : end;
        column = end - 1;
        continue;
      }
      if (colours && !cell.Blank()) {
        bytes += ColourBytes(pen, cell);
        pen = cell;
      }
      bytes += cell.text.size();
      int width = column < kColumns && At(after, row, column + 1).text.empty() ? 2 : 1;
      r = row, c = column + width;
    }
  }
  if (cursors.end_row > 0) bytes += move(cursors.end_row, cursors.end_column);
  return bytes;
}

int ChangedCells(const Picture& before, const Picture& after) {
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].Blank() && after[i].Blank()) continue;
    changed += !(before[i] == after[i]);
  }
  return changed;
}

enum class Answer { kOneColumn, kTwoColumns, kNone };

struct Step {
  const char* keys;
  const char* what;
};

// The first frame, then the annual final-amount calculation 1234 / 5 / 10,
// the guide, the main menu again and the end.
constexpr Step kSteps[] = {
    {"", "the main menu from a blank screen"},
    {"1", "key 1: the annual menu"},
    {"1", "key 1: the final-amount screen opened"},
    {"1", "a digit"},
    {"2", "a digit"},
    {"3", "a digit"},
    {"4", "a digit"},
    {"\r", "RETURN: the echo and the next field"},
    {"5\r", "the rate and RETURN"},
    {"10\r", "the years and RETURN: the result"},
    {" ", "a key: the guide"},
    {"0", "key 0: back from the result to the main menu"},
    {"0", "key 0: the end"},
};

struct Figures {
  std::size_t bytes = 0, least = 0, least_coloured = 0;
  int cells = 0;
};

struct Session {
  std::vector<Figures> steps;
  Figures total;
};

// Reads until the output has been quiet for a while: a frame can arrive in
// parts, and the line art follows the text.
void Settle(PtySession& session) { session.PumpFor(150ms); }

Session Measure(const char* executable, Answer answer) {
  PtySession::Options options;
  options.answer_queries = answer == Answer::kOneColumn;
  PtySession session(executable, options);
  if (answer == Answer::kTwoColumns) {
    session.PumpUntil([&] { return session.output().find("\x1b[6n") != std::string::npos; }, 2s);
    session.Type("\x1b[2;3R");
  }
  Session result;
  Picture before = Snapshot(session);
  for (const Step& step : kSteps) {
    std::size_t start = session.bytes_read();
    Cursors cursors{session.screen().cursor_row(), session.screen().cursor_column()};
    session.Type(step.keys);
    if (step.keys[0] == '\0') {
      session.PumpUntil([&] { return session.output().find("処理番号") != std::string::npos; });
    }
    Settle(session);
    Picture after = Snapshot(session);
    Figures f;
    f.bytes = session.bytes_read() - start;
    f.cells = ChangedCells(before, after);
    if (session.screen().cursor_visible()) {
      cursors.end_row = session.screen().cursor_row();
      cursors.end_column = session.screen().cursor_column();
    }
    f.least = LeastBytes(before, after, cursors, false);
    f.least_coloured = LeastBytes(before, after, cursors, true);
    result.steps.push_back(f);
    before = after;
    result.total.bytes += f.bytes;
    result.total.cells += f.cells;
    result.total.least += f.least;
    result.total.least_coloured += f.least_coloured;
  }
  if (!session.WaitExit()) std::abort();
  return result;
}

double PerCell(std::size_t bytes, int cells) {
  return static_cast<double>(bytes) / static_cast<double>(cells);
}

void Print(const char* name, const Session& s, const Session& ncurses) {
  std::printf("\n%s\n%-46s %6s %6s %6s %6s %8s\n", name, "step", "bytes", "cells", "least", "+col.",
              "ncurses");
  for (std::size_t i = 0; i < s.steps.size(); ++i) {
    const Figures& f = s.steps[i];
    std::printf("%-46s %6zu %6d %6zu %6zu %8zu\n", kSteps[i].what, f.bytes, f.cells, f.least,
                f.least_coloured, ncurses.steps[i].bytes);
  }
  const Figures& t = s.total;
  double per_cell = PerCell(t.bytes, t.cells);
  double ncurses_per_cell = PerCell(ncurses.total.bytes, ncurses.total.cells);
  double least = PerCell(t.least, t.cells), coloured = PerCell(t.least_coloured, t.cells);
  std::printf(
      "session: %zu bytes for %d changed cells, %.2f B a changed cell; ncurses %.2f; "
      "least %.2f (%.2f with colours)\n",
      t.bytes, t.cells, per_cell, ncurses_per_cell, least, coloured);
  std::printf("ratios: to ncurses %.2f, to the least %.2f (%.2f with colours)\n",
              per_cell / ncurses_per_cell, per_cell / least, per_cell / coloured);
}

}  // namespace

// Usage: redraw_bench [SAVINGS], by default the build's own.
int main(int argc, char** argv) {
  const char* savings = argc > 1 ? argv[1] : SAVINGS_EXE;
  Session ncurses = Measure(NCURSES_FRAMES, Answer::kNone);
  Print("savings, terminal draws \"─\" one column wide", Measure(savings, Answer::kOneColumn),
        ncurses);
  // libvterm draws "─" one column wide whatever it answers: the cells of
  // this one are not what a terminal that draws it wide would show.
  Print("savings, told that \"─\" is two columns wide", Measure(savings, Answer::kTwoColumns),
        ncurses);
  Print("savings, terminal never answers", Measure(savings, Answer::kNone), ncurses);
  Print("ncurses, the same frames", ncurses, ncurses);
  return 0;
}
