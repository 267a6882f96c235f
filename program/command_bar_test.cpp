// The result command bar through the whole program on the scripted
// platform: a calculation typed to its result, then the bar's keys, and the
// rows, colours and pixels read back.
#include "menus/command_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/shift_jis.h"
#include "menus/command_bar_texts.h"
#include "program/testing/program_session.h"
#include "program/testing/screen_keys.h"

namespace savings {
namespace {

using enum CompoundingPeriod;
using enum SolveFor;

using Session = ProgramSession;

// Plays whole sessions: the tests type a calculation up to its result, add keys for the command
// bar, run the program until the keys run out or end it, then compare text rows, colours, pixels
// and bells. The bar's first key only brings up the guide, so a command is tested with a filler
// "x" before it. Keys have to be queued before Run, which plays the program to its end.
const std::string k8000 = "      8,000";

// The texts are held in UTF-8, so their width is counted after conversion to Shift-JIS, where one
// byte takes one column; 77 bytes fill columns 2 to 78.
TEST(CommandBarTextsTest, BothGuideRowsAre77Columns) {
  for (const char* row : {kGuideRow20Utf8, kGuideRow21Utf8}) {
    EXPECT_EQ(Utf8ToSjis(row).size(), static_cast<std::size_t>(kGuideWidth)) << row;
  }
  // "ｷ", "ﾒﾆｭ" are half-width katakana followed by the ASCII hyphen-minus.
  EXPECT_NE(Utf8ToSjis(kGuideRow20Utf8).find("\xB7-"), std::string::npos);
  EXPECT_NE(Utf8ToSjis(kGuideRow21Utf8).find("\xD2\xC6\xAD-"), std::string::npos);
}

// Spelled out again instead of taken from kGuideRow20Utf8, so that a change to the program's own
// text shows up as a difference.
const std::string kGuide20 =
    "       ［1 ｷ- : 年 ］［2 ｷ- : 半年 ］［3 ｷ- : 月 ］［0 ｷ- :総合ﾒﾆｭ-］        ";
const std::string kGuide21 =
    "       ［ESC ｷ- :再計算］［BS ｷ- :完全終了］［/ ｷ- :ﾒﾆｭ-消去］の各ｷ-を押す   ";
// 1,000 at 100 % doubles every year, so three years give 1,000 x 2^3 = 8,000, the amount in k8000.
const std::string kAnnualResult = CalcScreenKeys(kAnnual, kFinalAmount, {"1000", "100", "3"});

void ExpectGuide(const Session& s) {
  EXPECT_EQ(s.Row(20, 1, 1), " ");
  EXPECT_EQ(s.Row(20, 2, 78), kGuide20);
  EXPECT_EQ(s.Row(21, 2, 78), kGuide21);
  EXPECT_EQ(s.Row(21, 79, 80), "  ");
  for (int column : {2, 40, 78}) {
    EXPECT_EQ(s.console.text().At(20, column).color, 3);
    EXPECT_EQ(s.console.text().At(21, column).color, 3);
  }
  // Drawing the guide in colour 3 must not leave 3 as the console's current colour.
  EXPECT_EQ(s.console.color(), 7);
}

// The 23 columns are 11 for the padded amount and 12 for six two-column characters.
void ExpectAnnualResult(const Session& s) { EXPECT_EQ(s.At(17, 29, 23), k8000 + "円になります"); }

TEST(CommandBarTest, TheFirstKeyAfterAResultOnlyShowsTheGuide) {
  // All but "x" are commands once the guide is showing; as the first key they must be swallowed
  // like any other.
  for (const char* key : {"x", "1", "0", "\x1b", "\b", "/"}) {
    SCOPED_TRACE(key);
    Session s(kAnnualResult + key);
    s.Run();
    ExpectGuide(s);
    ExpectAnnualResult(s);
    EXPECT_EQ(s.platform.bells(), 0);
  }
}

TEST(CommandBarTest, SlashBlanksTheGuideAndTheNextKeyOnlyBringsItBack) {
  Session erased(kAnnualResult + "x/");
  erased.Run();
  EXPECT_EQ(erased.Row(20), Blanks(80));
  EXPECT_EQ(erased.Row(21), Blanks(80));
  ExpectAnnualResult(erased);
  // With the guide showing, "0" would open the main menu; after the slash it is used up on
  // bringing the guide back.
  Session back(kAnnualResult + "x/0");
  back.Run();
  ExpectGuide(back);
  ExpectAnnualResult(back);
  EXPECT_EQ(back.platform.bells(), 0);
}

TEST(CommandBarTest, OtherKeysBeepAndChangeNothing) {
  Session reference(kAnnualResult + "x");
  reference.Run();
  const std::string wrong = "4 9\ra\x03";
  Session s(kAnnualResult + "x" + wrong);
  s.platform.Press(FunctionKey(1));
  s.Run();
  // Six typed bytes and one function key make 7 bells; the \x03 beeps too and causes no break.
  EXPECT_EQ(s.platform.bells(), static_cast<int>(wrong.size()) + 1);
  for (int row = 1; row <= kRows; ++row) EXPECT_EQ(s.Row(row), reference.Row(row)) << row;
}

TEST(CommandBarTest, DigitKeysOpenTheirPeriodMenusWhateverThePeriod) {
  struct Case {
    std::string keys;
    std::string subtitle;
  };
  const std::string monthly_result = CalcScreenKeys(kMonthly, kRate, {"1000", "1", "4096000"});
  const Case cases[] = {
      {kAnnualResult + "x1", "（１年複利：金額･利率･年数の関係）"},
      {kAnnualResult + "x2", "（半年複利：金額･利率･年数の関係）"},
      {kAnnualResult + "x3", " （月複利：金額･利率･年数の関係）"},
      {monthly_result + "x1", "（１年複利：金額･利率･年数の関係）"},
  };
  // The last case starts from a monthly result, which shows that the key, not the finished
  // calculation, picks the period.
  for (const Case& c : cases) {
    Session s(c.keys);
    s.Run();
    EXPECT_EQ(s.At(5, 24, Width(c.subtitle)), c.subtitle);
    EXPECT_EQ(s.console.text().At(7, 28).color, 7);
    EXPECT_EQ(s.Row(20), Blanks(80));
    EXPECT_EQ(s.platform.bells(), 0);
  }
}

TEST(CommandBarTest, ZeroOpensTheMainMenu) {
  Session s(kAnnualResult + "x0");
  s.Run();
  EXPECT_EQ(s.At(8, 24, 26), "      1.  １  年  複利計算");
  EXPECT_EQ(s.Row(17, 1, 23), Blanks(23));
}

TEST(CommandBarTest, EscapeStartsTheSameScreenAfreshAndCalculatesAgain) {
  Session fresh(kAnnualResult + "x\x1b");
  fresh.Run();
  EXPECT_EQ(fresh.At(4, 25, 28), "      預貯金の受取額を求める");
  EXPECT_EQ(fresh.At(6, 20, 26), "元金はいくらですか........");
  EXPECT_EQ(fresh.Row(6, 46, 62), Blanks(17));
  for (int row = 7; row <= 24; ++row) EXPECT_EQ(fresh.Row(row), Blanks(80)) << row;
  EXPECT_EQ(fresh.cursor_row, 6);
  EXPECT_EQ(fresh.cursor_column, 50);
  EXPECT_EQ(fresh.Pixel(320, 95), 5);
  EXPECT_EQ(fresh.Pixel(320, 112), 0);
  EXPECT_EQ(fresh.Pixel(320, 177), 0);

  // 1.0499999523^10 = 1.6288939 (e^(10 ln b)), times 2000 is 3257.79.
  Session again(kAnnualResult +
                "x\x1b"
                "2000\r5\r10\r");
  again.Run();
  struct Segment {
    int row, column;
    std::string utf8;
  };
  // 3257.79 is shown rounded to 3,258, padded to 11 columns like k8000.
  for (const Segment& seg :
       {Segment{11, 31, "年利率   5  ％ で"}, Segment{13, 31, "元金       2,000円 を"},
        Segment{15, 31, " 10   年預けると"}, Segment{17, 29, "      3,258円になります"}}) {
    EXPECT_EQ(again.At(seg.row, seg.column, Width(seg.utf8)), seg.utf8) << again.Row(seg.row);
  }
}

TEST(CommandBarTest, BackspaceClearsTheScreenAndEnds) {
  Session s(kAnnualResult +
            "x\b"
            "1");  // the "1" is never read
  s.Run();
  EXPECT_EQ(s.exit_code, 0);
  // The exit code is 0 at every end, so the unread key is what shows that BS ended the run.
  EXPECT_EQ(s.platform.keys_left(), 1u);
  for (int row = 1; row <= kRows; ++row) EXPECT_EQ(s.Row(row), Blanks(80)) << row;
  EXPECT_EQ(s.Pixel(150, 177), 0);
  EXPECT_EQ(s.platform.restores(), 1);
  EXPECT_EQ(s.platform.console_output(), "");
}

}  // namespace
}  // namespace savings
