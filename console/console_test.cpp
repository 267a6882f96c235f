// The checked screen operations and ReadKey's filtering.
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/run_time_error.h"
#include "console/screen_text.h"
#include "console/scripted_platform.h"

namespace savings {
namespace {

// Runs action and turns its outcome into a number that EXPECT_EQ can compare: the number of the
// RunTimeError, or 0 when nothing was thrown. An exception of an unrelated type passes through and
// fails the test.
int ErrorOf(auto&& action) {
  try {
    action();
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

TEST(ConsoleTest, MoveCursorLimits) {
  ScriptedPlatform p;
  Console c(p);
  // Row 25 is within the limits here because a new Console starts with the label line off.
  EXPECT_EQ(ErrorOf([&] { c.MoveCursor(25, 1); }), 0);
  EXPECT_EQ(ErrorOf([&] { c.MoveCursor(1, 80); }), 0);
  for (auto [row, column] : {std::pair{26, 1}, {0, 1}, {1, 0}, {1, 81}, {-1, 5}}) {
    EXPECT_EQ(ErrorOf([&] { c.MoveCursor(row, column); }), 5) << row << "," << column;
  }
  // The toggle alone takes row 25 out of the range; no ClearScreen is needed before MoveCursor
  // refuses it.
  c.ToggleLabelLine();
  EXPECT_EQ(ErrorOf([&] { c.MoveCursor(25, 1); }), 5);
  EXPECT_EQ(ErrorOf([&] { c.MoveCursor(24, 1); }), 0);
}

TEST(ConsoleTest, SetColorLimits) {
  ScriptedPlatform p;
  Console c(p);
  for (int ok : {0, 7, 8, 31}) EXPECT_EQ(ErrorOf([&] { c.SetColor(ok); }), 0) << ok;
  for (int bad : {32, -1, 1000}) EXPECT_EQ(ErrorOf([&] { c.SetColor(bad); }), 5) << bad;
}

TEST(ConsoleTest, ClearScreenKeepsTheColourAndBlanksBothLayers) {
  ScriptedPlatform p;
  Console c(p);
  // Colour 3 differs from the initial 7, so the last check can tell a kept colour from a reset
  // one.
  c.SetColor(3);
  c.MoveCursor(5, 5);
  c.PutText("abc", Ending::kNone);
  c.DrawLine(0, 0, 639, 399, 6);
  c.ClearScreen();
  EXPECT_EQ(RowText(c.text(), 5), std::string(80, ' '));
  EXPECT_EQ(c.graphics().At(0, 0), 0);
  EXPECT_EQ(c.text().cursor_row(), 1);
  EXPECT_EQ(c.text().cursor_column(), 1);
  c.PutText("x", Ending::kNone);
  EXPECT_EQ(c.text().At(1, 1).color, 3);
}

TEST(ConsoleTest, LabelLineAppearsOnRow25AtClearScreenWhileTheFlagIsOn) {
  ScriptedPlatform p;
  Console c(p);
  c.ClearScreen();
  EXPECT_EQ(RowText(c.text(), 25), std::string(80, ' '));
  // Toggling only flips the flag. Row 25 changes at the next ClearScreen, hence the pair of calls
  // each time.
  c.ToggleLabelLine();
  c.ClearScreen();
  EXPECT_EQ(RowText(c.text(), 25, 1, 1), "1");
  EXPECT_EQ(RowText(c.text(), 25, 73, 74), "10");
  c.ToggleLabelLine();
  c.ClearScreen();
  EXPECT_EQ(RowText(c.text(), 25), std::string(80, ' '));
}

TEST(ConsoleTest, SpacesOverARowLeaveTheLinesBeneath) {
  ScriptedPlatform p;
  Console c(p);
  // The sides stand at x 150 and 489 and run from y 12 to 300, so both cross y 150, where they are
  // checked after the spaces are written.
  c.DrawBox(150, 300, 489, 12, 6);
  c.MoveCursor(10, 1);
  c.PutText(std::string(80, ' '), Ending::kNewline);
  EXPECT_EQ(c.graphics().At(150, 150), 6);
  EXPECT_EQ(c.graphics().At(489, 150), 6);
}

TEST(ConsoleTest, ReadKeyCodesAndFiltering) {
  ScriptedPlatform p;
  Console c(p);
  p.Press(Key::Byte(0x08));
  p.Press(Key{0x0D, false, true});  // GRPH+RETURN: skipped
  p.Press(Key::Byte(0x1B));
  p.Press(FunctionKey(1));
  Key ctrl_left = Key::Special(SpecialKey::kLeft);
  ctrl_left.ctrl = true;
  p.Press(ctrl_left);  // skipped
  p.Press(SpecialKey::kUp);
  p.Press(Key::Byte(0x03));
  p.Type("\x82\x50");  // a full-width digit: two keys
  // Nine keys go in and seven come out: the GRPH+RETURN and the CTRL+left are passed over without
  // leaving a code. F1 and the up key both read as 0.
  const char* expected[] = {"8", "1B", "0", "0", "3", "82", "50"};
  for (const char* hex : expected) {
    std::string key = c.ReadKey();
    // A special key is a text holding one zero byte, not an empty text, so key[0] can be read for
    // every key.
    ASSERT_EQ(key.size(), 1u);
    EXPECT_EQ(KeyHex(static_cast<std::uint8_t>(key[0])), hex);
  }
  EXPECT_THROW(c.ReadKey(), EndOfInput);
}

TEST(ConsoleTest, RedirectedInputIsUnfiltered) {
  ScriptedPlatform p;
  p.set_input_is_console(false);
  Console c(p);
  // The same key that ReadKey skips at the console comes through here as its plain byte.
  p.Press(Key{0x0D, false, true});
  EXPECT_EQ(c.ReadKey(), "\r");
}

TEST(KeyTest, KeyHex) {
  const std::pair<int, const char*> cases[] = {
      {0x08, "8"}, {0x1B, "1B"}, {0x2F, "2F"}, {0x30, "30"}, {0x0D, "D"}, {0, "0"}, {0xFF, "FF"}};
  for (auto [code, hex] : cases) EXPECT_EQ(KeyHex(static_cast<std::uint8_t>(code)), hex);
}

}  // namespace
}  // namespace savings
