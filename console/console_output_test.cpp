// ConsoleOutput: the console output stream written onto the text layer at
// its own output position, leaving the program's cursor where it was.
#include "console/console_output.h"

#include <gtest/gtest.h>

#include "console/screen_text.h"
#include "console/shift_jis.h"

namespace savings {
namespace {

TEST(ConsoleOutputTest, WritesFromTheCursorWithItsOwnPosition) {
  TextScreen text;
  text.SetCursor(10, 5);
  text.PutText("123", Ending::kNone, 3);
  ConsoleOutput output;
  output.Write(text, "*Break*");
  output.Write(text, "\r\n" + Utf8ToSjis("何か"));
  EXPECT_EQ(RowText(text, 10, 1, 16), "    123*Break*  ");
  EXPECT_EQ(RowText(text, 11, 1, 6), "何か  ");
  EXPECT_EQ(text.At(10, 8).color, 7);
  // The program's cursor is not moved by the console output.
  EXPECT_EQ(text.cursor_row(), 10);
  EXPECT_EQ(text.cursor_column(), 8);
}

TEST(ConsoleOutputTest, LineBreaksOnRow24Scroll) {
  TextScreen text;
  text.SetCursor(24, 1);
  text.PutText("last", Ending::kNone, 7);
  ConsoleOutput output;
  output.Write(text, "\r\nA\r\nB");
  EXPECT_EQ(RowText(text, 22, 1, 4), "last");
  EXPECT_EQ(RowText(text, 23, 1, 1), "A");
  EXPECT_EQ(RowText(text, 24, 1, 1), "B");
}

}  // namespace
}  // namespace savings
