// PutNumber and PutPicture: the texts written at the cursor, then the ending.
#include "console/number_output.h"

#include <gtest/gtest.h>

#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "console/testing/number_outcome.h"

namespace savings {
namespace {

// Both functions write to one shared Console in turn, so each cursor check depends on the writes
// before it.
Single V(double value) { return RoundToSingle(value); }

TEST(NumberOutputTest, PutWritesAtTheCursorWithTheEnding) {
  ScriptedPlatform platform;
  Console console(platform);
  console.MoveCursor(3, 10);
  PutNumber(console, V(-0.5), Ending::kNone);
  PutPicture(console, V(1234567), "##########,", Ending::kNewline);
  EXPECT_EQ(TextAt(console.text(), 3, 10, 15), "-.5   1,234,567");
  EXPECT_EQ(console.text().cursor_row(), 4);
  EXPECT_EQ(console.text().cursor_column(), 1);
  PutPicture(console, V(5), "####", Ending::kNone);
  // The newline left the cursor at column 1, and "####" fills four columns, so it now stands at 5.
  // An empty picture is then refused with error 5.
  EXPECT_EQ(console.text().cursor_column(), 5);
  EXPECT_EQ(ErrorOf([&] { PutPicture(console, V(5), "", Ending::kNone); }), "E5");
}

}  // namespace
}  // namespace savings
