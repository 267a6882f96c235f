// The main menu and the period menus on the scripted platform: rows read back
// at their columns, the double frame, and the key loop.
#include "menus/menus.h"

#include <gtest/gtest.h>

#include "console/shift_jis.h"
#include "menus/menu_texts.h"
#include "menus/testing/menu_screens.h"
#include "program/testing/program_session.h"

namespace savings {
namespace {

using menu_screens::ExpectedRow;
using menu_screens::kMainMenu;
using menu_screens::kPeriodMenus;
using menu_screens::Screen;

// The program run over the typed keys as it is built.
struct ProgramRun : ProgramSession {
  // The run is over when the constructor returns, so a test that needs special keys or other
  // platform settings has to use ProgramSession and call Run itself.
  explicit ProgramRun(std::string_view keys) : ProgramSession(keys) { Run(); }
};

// Counts screen columns: a full-width character is two Shift-JIS bytes and a half-width one is a
// single byte, so "★" gives 2.
int Width(const char* utf8) { return static_cast<int>(Utf8ToSjis(utf8).size()); }

TEST(MenuTextsTest, EveryTextHasItsWidthInShiftJisBytes) {
  for (const auto* lines : {&kMainMenuLines, &kPeriodMenuLines})
    for (const MenuLine& line : *lines) EXPECT_EQ(Width(line.utf8), line.width) << line.utf8;
  for (const MenuLine& line : kPeriodSubtitles)
    EXPECT_EQ(Width(line.utf8), line.width) << line.utf8;
}

// Checks the tests' own expected data, so that a wrong width there is not mistaken for a drawing
// error in the screen tests below.
TEST(MenuTextsTest, TheExpectedScreensCoverTheirColumns) {
  for (const Screen* screen : {&kMainMenu, &kPeriodMenus[0], &kPeriodMenus[1], &kPeriodMenus[2]})
    for (const auto& text : *screen) EXPECT_EQ(Width(text.utf8), text.width) << text.utf8;
}

// Every row of the screen as the expected screen has it: its texts where
// they stand, every other cell blank.
void ExpectScreen(const ProgramSession& run, const Screen& expected) {
  for (int row = 1; row <= kRows; ++row)
    EXPECT_EQ(run.Row(row), ExpectedRow(expected, row)) << "row " << row;
}

// Samples two nested rectangles: the outer in colour 6 with corners (150,12) and (489,300), the
// inner in colour 3 two pixels further in.
void ExpectDoubleFrame(const Console& c) {
  const GraphicsPlane& g = c.graphics();
  EXPECT_EQ(g.At(150, 300), 6);
  EXPECT_EQ(g.At(489, 12), 6);
  EXPECT_EQ(g.At(150, 12), 6);
  EXPECT_EQ(g.At(489, 300), 6);
  EXPECT_EQ(g.At(152, 298), 3);
  EXPECT_EQ(g.At(487, 14), 3);
  EXPECT_EQ(g.At(320, 14), 3);
  // x 151 lies between the outer line at 150 and the inner one at 152, so a 0 here proves the gap;
  // the next point proves the middle is not filled.
  EXPECT_EQ(g.At(151, 150), 0);
  EXPECT_EQ(g.At(320, 150), 0);
}

TEST(MainMenuTest, RowsAtColumn24AndTheDoubleFrame) {
  // Without keys the program ends at its first wait, which leaves the menu on the screen to be
  // read.
  ProgramRun run("");
  ExpectScreen(run, kMainMenu);
  // These fixed positions do not depend on the kMainMenu table; a full-width character spans two
  // columns, here 31 and 32.
  EXPECT_EQ(run.Row(3, 31, 32), "★");
  EXPECT_EQ(run.Row(8, 34, 35), "１");
  EXPECT_EQ(run.console.text().At(3, 24).color, 7);
  ExpectDoubleFrame(run.console);
  EXPECT_EQ(run.platform.bells(), 0);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.platform.captures(), 1);
  EXPECT_EQ(run.platform.restores(), 1);
}

TEST(MainMenuTest, ZeroAndBackspaceClearTheScreenAndEnd) {
  for (const char* key : {"0", "\b"}) {
    ProgramRun run(std::string(key) + "1");  // the "1" is never read
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.platform.keys_left(), 1u);
    EXPECT_EQ(run.Row(3), std::string(80, ' '));
    // The outer frame's corner: the graphics have to be cleared along with the text.
    EXPECT_EQ(run.console.graphics().At(150, 300), 0);
    EXPECT_EQ(run.platform.restores(), 1);
    EXPECT_EQ(run.platform.console_output(), "");
  }
}

TEST(MainMenuTest, EveryOtherKeyBeepsOnceAndChangesNothing) {
  ProgramRun reference("");
  // The last entry is one full-width "１", but its two bytes are read as two keys, so two bells are
  // expected for it. The \x03 must beep here and not break off the program.
  const char* wrong_keys[] = {"\x1b", " ", "\r", "4", "9", "a", "Z", "\x03", "\x82\x50"};
  for (const char* keys : wrong_keys) {
    ProgramRun run(keys);
    EXPECT_EQ(run.platform.bells(), static_cast<int>(std::string(keys).size())) << keys;
    for (int row = 1; row <= kRows; ++row) EXPECT_EQ(run.Row(row), reference.Row(row)) << row;
  }
}

TEST(MainMenuTest, SpecialKeysBeepOnce) {
  for (SpecialKey key : {FunctionKey(1), SpecialKey::kUp, SpecialKey::kLeft, SpecialKey::kRollUp}) {
    ProgramSession run("");
    run.platform.Press(key);
    run.Run();
    EXPECT_EQ(run.platform.bells(), 1);
  }
}

TEST(PeriodMenuTest, EachPeriodShowsItsSubtitleAndTheCommonRows) {
  const char* keys[] = {"1", "2", "3"};
  for (int period = 0; period < 3; ++period) {
    ProgramRun run(keys[period]);
    // The typed key is the index plus one: "1" opens kPeriodMenus[0].
    ExpectScreen(run, kPeriodMenus[static_cast<std::size_t>(period)]);
    ExpectDoubleFrame(run.console);
  }
}

// The monthly subtitle is two columns shorter than the other two, so one space on its left keeps
// it centred.
TEST(PeriodMenuTest, MonthlySubtitleStartsWithAHalfWidthSpace) {
  ProgramRun run("3");
  EXPECT_EQ(run.Row(5, 24, 24), " ");
  EXPECT_EQ(run.Row(5, 25, 26), "（");
}

TEST(PeriodMenuTest, ZeroReturnsToTheMainMenuAndBackspaceEnds) {
  // "1" opens the annual menu and "0" leaves it again; the same "0" typed at the main menu would
  // end the program.
  ProgramRun back("10");
  ExpectScreen(back, kMainMenu);
  ProgramRun end("1\b");
  EXPECT_EQ(end.Row(3), std::string(80, ' '));
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(end.platform.restores(), 1);
}

TEST(PeriodMenuTest, OtherKeysBeepWithoutRedrawing) {
  ProgramRun reference("2");
  // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
  // and the "5" would become part of it. After "2" opens the menu, five keys remain, hence five
  // bells.
  ProgramRun run(
      "2\x1b"
      "5 \r9");
  EXPECT_EQ(run.platform.bells(), 5);
  for (int row = 1; row <= kRows; ++row) EXPECT_EQ(run.Row(row), reference.Row(row)) << row;
}

TEST(ProgramTest, RedirectedInputEndsQuietlyAtItsEnd) {
  ProgramSession run("1");
  // Has to be set before Run, which plays the program through to the end of its input.
  run.platform.set_input_is_console(false);
  EXPECT_EQ(run.Run().exit_code, 0);
  EXPECT_EQ(run.platform.console_output(), "");
  EXPECT_EQ(run.platform.restores(), 1);
}

}  // namespace
}  // namespace savings
