// PutText's endings, wrapping and scrolling on the cell grid.
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "console/screen_text.h"
#include "console/shift_jis.h"

namespace savings {
namespace {

struct Cursor {
  int row, column;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

Cursor CursorOf(const TextScreen& t) { return {t.cursor_row(), t.cursor_column()}; }

TEST(TextScreenTest, EightySpacesWithNewlineFillOneRowAndGoToTheNext) {
  TextScreen t;
  t.PutText("x", Ending::kNone, 7);
  t.SetCursor(5, 1);
  // Letters first, so that the spaces have something to overwrite.
  t.PutText(std::string(80, 'a'), Ending::kNone, 7);
  t.SetCursor(5, 1);
  // The 80th space leaves the cursor at column 81 without wrapping, so the ending moves down one
  // row, to 6 and not 7.
  t.PutText(std::string(80, ' '), Ending::kNewline, 7);
  EXPECT_EQ(RowText(t, 5), std::string(80, ' '));
  EXPECT_EQ(CursorOf(t), (Cursor{6, 1}));
  EXPECT_EQ(RowText(t, 6, 1, 1), " ");
}

TEST(TextScreenTest, TextEndingInColumn80WaitsAtColumn81ThenWraps) {
  TextScreen t;
  t.SetCursor(3, 78);
  // The three letters take columns 78, 79 and 80, and the cursor rests past the last one.
  t.PutText("abc", Ending::kNone, 7);
  EXPECT_EQ(CursorOf(t), (Cursor{3, 81}));
  EXPECT_EQ(t.cursor_cell(), 80);  // shown on the last cell of the row
  // Only this next character triggers the wrap; it lands in row 4, column 1.
  t.PutText("d", Ending::kNone, 7);
  EXPECT_EQ(RowText(t, 3, 78, 80), "abc");
  EXPECT_EQ(RowText(t, 4, 1, 1), "d");
  EXPECT_EQ(CursorOf(t), (Cursor{4, 2}));
  EXPECT_EQ(t.cursor_cell(), 2);
}

TEST(TextScreenTest, FullWidthCharacterAtColumn80GoesToTheNextRow) {
  TextScreen t;
  t.SetCursor(2, 80);
  t.PutText("z", Ending::kNone, 7);
  // Writing "z" moved the cursor to column 81, so it is put back to try the full-width character
  // with exactly one cell left.
  t.SetCursor(2, 80);
  t.PutText(Utf8ToSjis("円"), Ending::kNone, 7);
  EXPECT_EQ(RowText(t, 2, 80, 80), "z");
  EXPECT_EQ(RowText(t, 3, 1, 2), "円");
  EXPECT_EQ(t.At(3, 1).part, CellPart::kLeft);
  EXPECT_EQ(t.At(3, 2).part, CellPart::kRight);
  EXPECT_EQ(CursorOf(t), (Cursor{3, 3}));
}

TEST(TextScreenTest, OverwritingHalfOfAFullWidthCharacterBlanksTheOtherHalf) {
  TextScreen t;
  t.SetCursor(1, 10);
  // The two characters take columns 10-11 and 12-13. Writing "ab" at 11 and 12 hits the right half
  // of the first and the left half of the second, so columns 10 and 13 must turn into spaces.
  t.PutText(Utf8ToSjis("円円"), Ending::kNone, 7);
  t.SetCursor(1, 11);
  t.PutText("ab", Ending::kNone, 7);
  EXPECT_EQ(RowText(t, 1, 10, 13), " ab ");
  for (int column = 10; column <= 13; ++column) EXPECT_EQ(t.At(1, column).part, CellPart::kWhole);
}

TEST(TextScreenTest, NextZoneEnding) {
  // The column the cursor starts from, where it must end, and how many spaces the ending writes on
  // the way.
  struct Case {
    int from;
    Cursor after;
    int spaces;
  };
  // Zones start at columns 1, 15, 29, 43 and 57. From 50 the next start is 57, which takes 7
  // spaces; from a start such as 15 the cursor moves a full zone on. From 57 and 70 it goes to the
  // next row and writes nothing.
  const Case cases[] = {
      {1, {10, 15}, 14}, {14, {10, 15}, 1}, {15, {10, 29}, 14}, {50, {10, 57}, 7},
      {56, {10, 57}, 1}, {57, {11, 1}, 0},  {70, {11, 1}, 0},
  };
  for (const Case& c : cases) {
    TextScreen t;
    t.SetCursor(10, 1);
    // A row full of "x" shows exactly where the padding stops.
    t.PutText(std::string(80, 'x'), Ending::kNone, 7);
    t.SetCursor(10, c.from);
    // Colour 3 differs from the row's 7, which proves that the padding takes the colour given to
    // PutText.
    t.PutText("", Ending::kNextZone, 3);
    EXPECT_EQ(CursorOf(t), c.after) << "from column " << c.from;
    // With no spaces the range ends one column before it starts, and the expected text is empty.
    EXPECT_EQ(RowText(t, 10, c.from, c.from + c.spaces - 1), std::string(c.spaces, ' '))
        << "from column " << c.from;
    if (c.spaces > 0) {
      EXPECT_EQ(t.At(10, c.from).color, 3);
    }
    EXPECT_EQ(RowText(t, 10, c.from + c.spaces, c.from + c.spaces), "x")
        << "from column " << c.from;
  }
}

TEST(TextScreenTest, NewlineOnRow24ScrollsRows1To24AndKeepsRow25) {
  TextScreen t;
  // Each row carries its own number, so after the scroll its text tells which row it came from.
  for (int row = 1; row <= 25; ++row) {
    t.SetCursor(row, 1);
    t.PutText(std::to_string(row), Ending::kNone, 7);
  }
  t.SetCursor(24, 5);
  t.PutText("", Ending::kNewline, 7);
  EXPECT_EQ(RowText(t, 1, 1, 2), "2 ");
  EXPECT_EQ(RowText(t, 23, 1, 2), "24");
  EXPECT_EQ(RowText(t, 24), std::string(80, ' '));
  EXPECT_EQ(RowText(t, 25, 1, 2), "25");
  EXPECT_EQ(CursorOf(t), (Cursor{24, 1}));
}

TEST(TextScreenTest, NewlineOnRow25ScrollsTheWindowToo) {
  TextScreen t;
  t.SetCursor(2, 1);
  t.PutText("two", Ending::kNone, 7);
  t.SetCursor(25, 1);
  // Row 25 lies outside the scrolled window: "end" stays there while "two" moves up from row 2 to
  // 1, and the cursor lands on row 24.
  t.PutText("end", Ending::kNewline, 7);
  EXPECT_EQ(RowText(t, 1, 1, 3), "two");
  EXPECT_EQ(RowText(t, 25, 1, 3), "end");
  EXPECT_EQ(CursorOf(t), (Cursor{24, 1}));
}

TEST(TextScreenTest, WrappingPastRow24Scrolls) {
  TextScreen t;
  t.SetCursor(24, 79);
  // "a" and "b" fill columns 79 and 80 of row 24. "c" then wraps, which scrolls "ab" up to row 23
  // before "c" is written in the emptied row 24.
  t.PutText("abc", Ending::kNone, 7);
  EXPECT_EQ(RowText(t, 23, 79, 80), "ab");
  EXPECT_EQ(RowText(t, 24, 1, 1), "c");
}

// Random writes of every kind (text with each ending, full-width characters
// that break others, the label line's raw cells, blanked rows, scrolling):
// after each, every row whose cells differ from before has a new version.
TEST(TextScreenTest, EveryChangedRowHasANewVersion) {
  // The fixed seed repeats the same engine values on each run, so a failing step can be
  // reproduced.
  std::mt19937 random(25);
  auto pick = [&](int first, int last) {
    return std::uniform_int_distribution<int>(first, last)(random);
  };
  // The three full-width characters take six cells, and the 79 letters wrap from column 3 onwards.
  const std::string pieces[] = {"a", "12345", Utf8ToSjis("預貯金"), std::string(79, 'x'), " "};
  TextScreen t;
  auto cells = [&](int row) {
    std::vector<Cell> out;
    for (int column = 1; column <= kColumns; ++column) out.push_back(t.At(row, column));
    return out;
  };
  std::array<std::vector<Cell>, kRows> before;
  // Zeros match the versions of a new screen, on which no row has been marked yet.
  std::array<std::uint64_t, kRows> seen{};
  for (int row = 1; row <= kRows; ++row) before[row - 1] = cells(row);
  for (int step = 0; step < 3000; ++step) {
    // Kinds 0, 1 and 2 come up about once in ten steps each; the remaining seven values write
    // text.
    int kind = pick(0, 9);
    auto color = static_cast<std::uint8_t>(pick(0, 31));
    if (kind == 0) {
      t.BlankRow(pick(1, kRows));
    } else if (kind == 1) {
      t.PutCellsAt(kRows, pick(1, kColumns), pieces[pick(0, 4)], color);
    } else if (kind == 2) {
      t.Newline();
    } else {
      // Column 81 is included so that some texts begin with a pending wrap. Row 25 is left to the
      // blanking and raw-cell steps.
      t.SetCursor(pick(1, kWindowRows), pick(1, kColumns + 1));
      t.PutText(pieces[pick(0, 4)], static_cast<Ending>(pick(0, 2)), color);
    }
    for (int row = 1; row <= kRows; ++row) {
      std::vector<Cell> now = cells(row);
      if (now != before[row - 1]) {
        // The check goes one way only: a version may also rise when a write leaves the cells
        // equal, as with a space over a space of the same colour.
        ASSERT_NE(t.row_version(row), seen[row - 1]) << "step " << step << " row " << row;
      }
      // Both records are renewed for unchanged rows too, so each step is compared with the one
      // just before it.
      before[row - 1] = now;
      seen[row - 1] = t.row_version(row);
    }
  }
}

}  // namespace
}  // namespace savings
