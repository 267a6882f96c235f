// PutText's endings, wrapping and scrolling on the cell grid.
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <string>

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
  t.PutText(std::string(80, 'a'), Ending::kNone, 7);
  t.SetCursor(5, 1);
  t.PutText(std::string(80, ' '), Ending::kNewline, 7);
  EXPECT_EQ(RowText(t, 5), std::string(80, ' '));
  EXPECT_EQ(CursorOf(t), (Cursor{6, 1}));
  EXPECT_EQ(RowText(t, 6, 1, 1), " ");
}

TEST(TextScreenTest, TextEndingInColumn80WaitsAtColumn81ThenWraps) {
  TextScreen t;
  t.SetCursor(3, 78);
  t.PutText("abc", Ending::kNone, 7);
  EXPECT_EQ(CursorOf(t), (Cursor{3, 81}));
  EXPECT_EQ(t.cursor_cell(), 80);  // shown on the last cell of the row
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
  t.PutText(Utf8ToSjis("円円"), Ending::kNone, 7);
  t.SetCursor(1, 11);
  t.PutText("ab", Ending::kNone, 7);
  EXPECT_EQ(RowText(t, 1, 10, 13), " ab ");
  for (int column = 10; column <= 13; ++column) EXPECT_EQ(t.At(1, column).part, CellPart::kWhole);
}

TEST(TextScreenTest, NextZoneEnding) {
  struct Case {
    int from;
    Cursor after;
    int spaces;
  };
  const Case cases[] = {
      {1, {10, 15}, 14}, {14, {10, 15}, 1}, {15, {10, 29}, 14}, {50, {10, 57}, 7},
      {56, {10, 57}, 1}, {57, {11, 1}, 0},  {70, {11, 1}, 0},
  };
  for (const Case& c : cases) {
    TextScreen t;
    t.SetCursor(10, 1);
    t.PutText(std::string(80, 'x'), Ending::kNone, 7);
    t.SetCursor(10, c.from);
    t.PutText("", Ending::kNextZone, 3);
    EXPECT_EQ(CursorOf(t), c.after) << "from column " << c.from;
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
  t.PutText("end", Ending::kNewline, 7);
  EXPECT_EQ(RowText(t, 1, 1, 3), "two");
  EXPECT_EQ(RowText(t, 25, 1, 3), "end");
  EXPECT_EQ(CursorOf(t), (Cursor{24, 1}));
}

TEST(TextScreenTest, WrappingPastRow24Scrolls) {
  TextScreen t;
  t.SetCursor(24, 79);
  t.PutText("abc", Ending::kNone, 7);
  EXPECT_EQ(RowText(t, 23, 79, 80), "ab");
  EXPECT_EQ(RowText(t, 24, 1, 1), "c");
}

}  // namespace
}  // namespace savings
