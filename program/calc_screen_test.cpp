// The twelve calculation screens through the whole program on the scripted
// platform: keys typed from the main menu on, rows read back at their
// columns, rule pixels read from the graphics plane. Expected digits were
// worked out by hand from the Single steps of each formula.
#include "calc/calc_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "console/shift_jis.h"
#include "program/testing/program_session.h"
#include "program/testing/screen_keys.h"

namespace savings {
namespace {

using enum CompoundingPeriod;
using enum SolveFor;

using Session = ProgramSession;

// Text expected at one place on the text screen. Rows and columns count from 1, and the text is
// UTF-8, a full-width character taking two columns.
struct Segment {
  int row;
  int column;
  std::string utf8;
};

// Compares only the columns each text covers, so stray characters beside it go unnoticed here;
// ExpectAlone is the check for those. A failure prints the whole row, which shows a text that is
// merely shifted.
void ExpectSegments(const Session& s, const std::vector<Segment>& segments) {
  for (const Segment& seg : segments) {
    EXPECT_EQ(s.At(seg.row, seg.column, Width(seg.utf8)), seg.utf8)
        << "row " << seg.row << ": \"" << s.Row(seg.row) << "\"";
  }
}

// ---- Layout of all twelve screens -------------------------------------------

struct Layout {
  // Also the index into kTitles, through a cast to int.
  CompoundingPeriod period;
  SolveFor solve_for;
  std::string second_title;
  // Labels and units run in the order of the entry rows, 6 to 8. The quantity a screen solves for
  // is the one it does not ask.
  std::array<std::string, 3> labels;
  std::array<std::string, 3> units;
};

// Indexed by the value of CompoundingPeriod, so the order here must stay that of its enumerators.
const std::string kTitles[] = {"１年複利：金額･利率･年数の関係から",
                               "半年複利：金額･利率･年数の関係から",
                               "月複利：金額･利率･年数の関係から"};
// The pairs of each label differ only in the number of trailing dots. The shorter form is 25
// columns wide and the longer 26, so from column 20 they end at column 44 or 45, and one dot too
// many or too few fails the layout test.
const std::string kP7 = "元金はいくらですか.......", kP8 = "元金はいくらですか........";
const std::string kR5 = "年利率は、何％ですか.....", kR6 = "年利率は、何％ですか......";
// Besides having two more dots, the second form lacks the particle は after 利率. Both come to 26
// columns: 12 full-width characters and 2 dots, or 11 and 4.
const std::string kRC = "年換算利率は、何％ですか..", kRS = "年換算利率、何％ですか....";
const std::string kY1 = "預ける年数は、何年ですか.", kY2 = "預ける年数は、何年ですか..";
const std::string kT1 = "目標金額は、いくらですか.", kT2 = "目標金額は、いくらですか..";

// The irregularities are expected values and must not be evened out. The second title is indented
// by 6 blanks on the annual and half-yearly screens, except 5 on the half-yearly rate screen, and
// by 4 on the monthly ones. The shorter labels occur only on the annual rate and principal
// screens.
const std::vector<Layout> kLayouts = {
    {kAnnual, kFinalAmount, "      預貯金の受取額を求める", {kP8, kR6, kY2}, {"円", "％", "年"}},
    {kAnnual, kRate, "      預貯金の利率を求める", {kP7, kY1, kT1}, {"円", "年", "円"}},
    {kAnnual, kPrincipal, "      預貯金の金額を求める", {kR5, kY1, kT1}, {"％", "年", "円"}},
    {kAnnual, kYears, "      預貯金の年数を求める", {kP8, kR6, kT2}, {"円", "％", "円"}},
    {kHalfYear, kFinalAmount, "      預貯金の受取額を求める", {kP8, kRC, kY2}, {"円", "％", "年"}},
    {kHalfYear, kRate, "     預貯金の利率を求める", {kP8, kY2, kT2}, {"円", "年", "円"}},
    {kHalfYear, kPrincipal, "      預貯金の金額を求める", {kRC, kY2, kT2}, {"％", "年", "円"}},
    {kHalfYear, kYears, "      預貯金の年数を求める", {kP8, kRS, kT2}, {"円", "％", "円"}},
    {kMonthly, kFinalAmount, "    預貯金の受取額を求める", {kP8, kRC, kY2}, {"円", "％", "年"}},
    {kMonthly, kRate, "    預貯金の利率を求める", {kP8, kY2, kT2}, {"円", "年", "円"}},
    {kMonthly, kPrincipal, "    預貯金の金額を求める", {kRC, kY2, kT2}, {"％", "年", "円"}},
    {kMonthly, kYears, "    預貯金の年数を求める", {kP8, kRC, kT2}, {"円", "％", "円"}},
};

// Checks the text and that only blanks follow it up to and including column `until`. A label of 26
// columns at column 20 with `until` 49 leaves 49 - 20 - 26 + 1 = 4 blanks, columns 46 to 49.
void ExpectAlone(const Session& s, int row, int column, const std::string& utf8, int until) {
  int width = Width(utf8);
  EXPECT_EQ(s.At(row, column, width), utf8) << "row " << row;
  EXPECT_EQ(s.Row(row, column + width, until), Blanks(until - column - width + 1)) << "row " << row;
}

// Samples single pixels instead of comparing the whole plane. The samples of colour 0 beside
// coloured ones prove that neighbouring lines are separate and not one thick line.
void ExpectFrameAndFieldRules(const Session& s) {
  EXPECT_EQ(s.Pixel(100, 15), 3);
  EXPECT_EQ(s.Pixel(539, 300), 3);
  EXPECT_EQ(s.Pixel(320, 15), 3);
  // The outer frame, in colour 6, lies two pixels outside the inner one of colour 3, with an empty
  // line between them at y 14.
  EXPECT_EQ(s.Pixel(98, 13), 6);
  EXPECT_EQ(s.Pixel(541, 302), 6);
  EXPECT_EQ(s.Pixel(320, 14), 0);
  // The same double line again: colour 6 at y 75, a gap at 74, colour 3 at 73. The one further
  // down has its colours the other way round, 3 at y 131 and 6 at 133.
  EXPECT_EQ(s.Pixel(320, 75), 6);
  EXPECT_EQ(s.Pixel(320, 74), 0);
  EXPECT_EQ(s.Pixel(320, 73), 3);
  EXPECT_EQ(s.Pixel(100, 95), 5);
  EXPECT_EQ(s.Pixel(539, 95), 5);
  EXPECT_EQ(s.Pixel(320, 112), 5);
  EXPECT_EQ(s.Pixel(320, 131), 3);
  EXPECT_EQ(s.Pixel(320, 132), 0);
  EXPECT_EQ(s.Pixel(539, 133), 6);
}

TEST(CalcScreenTest, EveryScreenHasItsTitlesLabelsUnitsAndRules) {
  // The y positions of the rules in the result area, one set for each of the two arrangements.
  // Both end in the close pair 278 and 280.
  const std::vector<int> five = {177, 210, 243, 278, 280}, four = {200, 232, 278, 280};
  for (const Layout& layout : kLayouts) {
    // The same three entries serve all twelve screens, whichever quantities they stand for,
    // because no result is compared here.
    Session s(CalcScreenKeys(layout.period, layout.solve_for, {"2", "2", "4"}));
    s.Run();
    SCOPED_TRACE(layout.second_title);
    ExpectAlone(s, 3, 25, kTitles[static_cast<int>(layout.period)], 80);
    ExpectAlone(s, 4, 25, layout.second_title, 80);
    // Both titles start at column 25, so everything to the left of the first must be blank.
    EXPECT_EQ(s.Row(3, 1, 24), Blanks(24));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.Row(6 + i, 1, 19), Blanks(19));
      ExpectAlone(s, 6 + i, 20, layout.labels[i], 49);
      ExpectAlone(s, 6 + i, 63, layout.units[i], 80);
    }
    EXPECT_EQ(s.console.text().At(3, 25).color, 7);
    ExpectFrameAndFieldRules(s);
    // The screens for the final amount and for the years have the five-rule arrangement; those for
    // the rate and the principal have four.
    bool has_five = layout.solve_for == kFinalAmount || layout.solve_for == kYears;
    // Each rule must run from x 150 to 500 inclusive: both ends are lit and the pixels just
    // outside are not.
    for (int y : has_five ? five : four) {
      EXPECT_EQ(s.Pixel(150, y), 5) << y;
      EXPECT_EQ(s.Pixel(500, y), 5) << y;
      EXPECT_EQ(s.Pixel(149, y), 0) << y;
      EXPECT_EQ(s.Pixel(501, y), 0) << y;
    }
    // The rules of the other arrangement must be absent. Only the positions the two sets do not
    // share are tried, since 278 and 280 are lit on every screen.
    for (int y : has_five ? std::vector<int>{200, 232} : std::vector<int>{177, 210, 243}) {
      EXPECT_EQ(s.Pixel(320, y), 0) << y;
    }
    EXPECT_EQ(s.Pixel(320, 279), 0);
    EXPECT_EQ(s.platform.bells(), 0);
  }
}

// ---- Worked cases ------------------------------------------------------------

struct Worked {
  CompoundingPeriod period;
  SolveFor solve_for;
  // Typed in the order the screen asks for them, rows 6 to 8, so their meaning changes with
  // solve_for: on a rate screen {"1000", "3", "8000"} is principal, years, target amount.
  std::vector<std::string> entries;
  std::vector<Segment> rows;  // echoes and result lines
};

// Echoes: amounts through "##########," at column 50, rates through
// "###.#####" at column 52, years in free format from column 57 after the
// zone step.
const std::string k1000 = "      1,000", k8000 = "      8,000", k4000 = "      4,000";
// Each of these amounts is padded to 11 columns, so the words after it start at a fixed column: an
// amount written at 29 is followed by 円 at 40.
const std::string k4096000 = "  4,096,000", k2000 = "      2,000";
// The seven blanks cover columns 50 to 56, so `free` begins at column 57. It must carry the blanks
// that free format puts around a number, as in " 3 ".
std::string YearsEcho(const std::string& free) { return Blanks(7) + free; }

// The trailing blanks count: two after the annual words and kConverted2, three after kConverted3.
// The half-yearly screens for the final amount and the years use three, the half-yearly principal
// screen and the monthly ones two.
const std::string kAnnualRateWords = "年利率  ", kConverted2 = "年換算利率  ",
                  kConverted3 = "年換算利率   ";
const std::string kRateNeeded = "  ％ の年利率が必要です",
                  kConvertedNeeded = "  ％ の年換算利率が必要です";

// Most entries are chosen so that the growth factor per period is exactly 2, which keeps the
// expected digits easy to derive: 200 % a year is 100 % per half-year, and 1200 % is 100 % per
// month. A case lists only the cells it is about; cells left out are not checked.
const std::vector<Worked> kWorked = {
    // b = 2; 2^3 by square-and-multiply is 8.
    {kAnnual,
     kFinalAmount,
     {"1000", "100", "3"},
     {{6, 50, k1000},
      {7, 52, "100.00000"},
      {8, 50, YearsEcho(" 3 ")},
      {11, 31, kAnnualRateWords + " 100 " + " ％ で"},
      {13, 31, "元金 " + k1000 + "円 を"},
      {15, 31, " 3 " + std::string("  年預けると")},
      {17, 29, k8000 + "円になります"}}},
    // n = 2, h = 1, b = 2, g = 4.
    {kHalfYear,
     kFinalAmount,
     {"1000", "200", "1"},
     {{7, 52, "200.00000"},
      {8, 50, YearsEcho(" 1 ")},
      {11, 31, kConverted3 + " 200 " + " ％ で"},
      {13, 31, "元金 " + k1000 + "円 を"},
      {15, 31, " 1   年預けると"},
      {17, 29, k4000 + "円になります"}}},
    // n = 12, h = 1, b = 2, g = e^(12 ln 2) = 4096; 1200 overflows "###.#####".
    {kMonthly,
     kFinalAmount,
     {"1000", "1200", "1"},
     {{7, 52, "%1200.00000"},
      {11, 31, kConverted2 + " 1200 " + " ％ で"},
      {15, 31, " 1   年預けると"},
      {17, 29, k4096000 + "円になります"}}},
    // 2.5 years: exponent 5 by square-and-multiply, 2^5 = 32.
    {kHalfYear,
     kFinalAmount,
     {"1000", "200", "2.5"},
     {{8, 50, YearsEcho(" 2.5 ")},
      {15, 31, " 2.5   年預けると"},
      {17, 29, "     32,000円になります"}}},
    // e = 1/3 (0.333333343); 8^e = e^0.69314722 rounds to 2; 2 - 1 = 1.
    {kAnnual,
     kRate,
     {"1000", "3", "8000"},
     {{6, 50, k1000},
      {7, 50, YearsEcho(" 3 ")},
      {8, 50, k8000},
      {12, 26, "元金 " + k1000 + "円 を"},
      {14, 23, "   3" + std::string(" 年 で") + k8000 + "円 にするには"},
      {17, 25, " 100 " + kRateNeeded}}},
    // e = 0.5, 4^0.5 = 2: one per half-year, 200 a year.
    {kHalfYear,
     kRate,
     {"1000", "1", "4000"},
     {{14, 23, "   1 年 で" + k4000 + "円 にするには"}, {17, 25, " 200 " + kConvertedNeeded}}},
    // e = 0.0833333358, 4096^e rounds to 2: one per month, 1200 a year.
    {kMonthly,
     kRate,
     {"1000", "1", "4096000"},
     {{8, 50, k4096000},
      {14, 23, "   1 年 で" + k4096000 + "円 にするには"},
      {17, 25, " 1200 " + kConvertedNeeded}}},
    // q = 1: 1^e = 1, 1 + (-1) = +0.
    {kAnnual, kRate, {"1000", "3", "1000"}, {{17, 25, " 0 " + kRateNeeded}}},
    // q = 0.5, e = 1: 0.5 - 1 = -0.5, shown times 100.
    {kAnnual,
     kRate,
     {"2000", "1", "1000"},
     {{12, 26, "元金 " + k2000 + "円 を"}, {17, 25, "-50 " + kRateNeeded}}},
    // 2.5 years shows as 3 through "####"; e = 0.4, 32^0.4 rounds to 4.
    {kAnnual,
     kRate,
     {"1000", "2.5", "32000"},
     {{14, 23, "   3 年 で     32,000円 にするには"}, {17, 25, " 300 " + kRateNeeded}}},
    // 8000 / 2^3.
    {kAnnual,
     kPrincipal,
     {"100", "3", "8000"},
     {{6, 52, "100.00000"},
      {7, 50, YearsEcho(" 3 ")},
      {8, 50, k8000},
      {12, 31, kAnnualRateWords + " 100 " + " ％ で"},
      {14, 23, "   3 年 で" + k8000 + "円 にするには"},
      {17, 26, k1000 + "円 預けて下さい"}}},
    // 4000 / 2^2; the half-yearly label here has two trailing spaces.
    {kHalfYear,
     kPrincipal,
     {"200", "1", "4000"},
     {{12, 31, kConverted2 + " 200 " + " ％ で"},
      {14, 23, "   1 年 で" + k4000 + "円 にするには"},
      {17, 26, k1000 + "円 預けて下さい"}}},
    // 4096000 / e^(12 ln 2).
    {kMonthly,
     kPrincipal,
     {"1200", "1", "4096000"},
     {{6, 52, "%1200.00000"},
      {12, 31, kConverted2 + " 1200 " + " ％ で"},
      {17, 26, k1000 + "円 預けて下さい"}}},
    // ln 8 / ln 2 = 3.
    {kAnnual,
     kYears,
     {"1000", "100", "8000"},
     {{6, 50, k1000},
      {7, 52, "100.00000"},
      {8, 50, k8000},
      {11, 31, kAnnualRateWords + " 100 " + " ％ で"},
      {13, 31, "元金 " + k1000 + "円 を"},
      {15, 29, k8000 + "円にするには "},
      {17, 28, "   3  年かかります"}}},
    // ln 4 / ln 2 = 2 half-years, shown halved.
    {kHalfYear,
     kYears,
     {"1000", "200", "4000"},
     {{11, 31, kConverted3 + " 200 " + " ％ で"}, {17, 28, "   1  年かかります"}}},
    // ln 4096 / (12 ln 2) = 1.
    {kMonthly,
     kYears,
     {"1000", "1200", "4096000"},
     {{11, 31, kConverted2 + " 1200 " + " ％ で"},
      {15, 29, k4096000 + "円にするには "},
      {17, 28, "   1  年かかります"}}},
    // ln 2 / ln 1.0499999523 = 14.2067.
    {kAnnual,
     kYears,
     {"1000", "5", "2000"},
     {{7, 52, "  5.00000"},
      {11, 31, kAnnualRateWords + " 5 " + " ％ で"},
      {17, 28, "  14  年かかります"}}},
    {kAnnual, kYears, {"2000", "5", "1000"}, {{17, 28, " -14  年かかります"}}},
    {kAnnual, kYears, {"1000", "5", "1000"}, {{17, 28, "   0  年かかります"}}},
    // Values too wide for "##########," show with the overflow mark.
    {kAnnual,
     kFinalAmount,
     {"1000000000", "100", "1"},
     {{6, 50, "%1,000,000,000"},
      {13, 31, "元金 %1,000,000,000円 を"},
      {17, 29, "%2,000,000,000円になります"}}},
};

TEST(CalcScreenTest, WorkedCasesShowTheirEchoesAndResults) {
  for (const Worked& worked : kWorked) {
    Session s(CalcScreenKeys(worked.period, worked.solve_for, worked.entries));
    s.Run();
    // Row 4 holds the screen's second title, so a failure names both the entries and the screen
    // they were typed on.
    SCOPED_TRACE(worked.entries[0] + " / " + worked.entries[1] + " / " + worked.entries[2] +
                 " on screen " + s.Row(4));
    ExpectSegments(s, worked.rows);
    EXPECT_EQ(s.platform.bells(), 0);
    // The error report of an arithmetic fault goes to this output, so an empty one shows that the
    // calculation ran through.
    EXPECT_EQ(s.platform.console_output(), "");
    EXPECT_EQ(s.Row(20), Blanks(80));  // the bar waits for its pause key
  }
}

// Complements the worked cases, which look only at the columns of their own texts: here the rest
// of row 17 and the rows between the result lines must be blank.
TEST(CalcScreenTest, ResultLinesStandAloneOnTheirRows) {
  Session s(CalcScreenKeys(kAnnual, kFinalAmount, {"1000", "100", "3"}));
  s.Run();
  std::string line17 = k8000 + "円になります";
  EXPECT_EQ(s.Row(17, 1, 28), Blanks(28));
  // The line is 11 + 12 = 23 columns wide and covers columns 29 to 51, so 80 - 28 - 23 = 29 blanks
  // must follow.
  EXPECT_EQ(s.Row(17, 29 + Width(line17)), Blanks(80 - 28 - Width(line17)));
  for (int row : {12, 14, 16, 18, 19}) EXPECT_EQ(s.Row(row), Blanks(80)) << row;
}

// ---- Entry fields ------------------------------------------------------------

TEST(EntryFieldTest, RefusedTextsRedrawTheFieldSilently) {
  // Two reference screens, one waiting at its first field and one at its second after 1000 was
  // accepted. A refusal must bring the screen back to exactly these.
  Session first(CalcScreenKeys(kAnnual, kFinalAmount));
  first.Run();
  Session second(CalcScreenKeys(kAnnual, kFinalAmount, {"1000"}));
  second.Run();
  // None of these begins with a digit from 1 to 9, and that is what they share, not their size:
  // the fault cases below enter 1E-50 and 1E-10 and have them accepted.
  const char* refused[] = {"0.5", ".5", "0",  "-3", "\x82\x54" /* full-width 5 */,
                           "   ", "",   "+5", "a1"};
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    Session s1(CalcScreenKeys(kAnnual, kFinalAmount, {text}));
    s1.Run();
    // Refuses the text twice in the second field, so a refusal must also leave the field ready for
    // another one.
    Session s2(CalcScreenKeys(kAnnual, kFinalAmount, {"1000", text, text}));
    s2.Run();
    // Every row is compared, not just the field's, so typed characters left behind anywhere on the
    // text screen would show.
    for (int row = 1; row <= kRows; ++row) {
      EXPECT_EQ(s1.Row(row), first.Row(row)) << row;
      EXPECT_EQ(s2.Row(row), second.Row(row)) << row;
    }
    // The cursor goes back to the start of the field that refused: column 50 for an amount, 52 for
    // a rate.
    EXPECT_EQ(s1.cursor_row, 6);
    EXPECT_EQ(s1.cursor_column, 50);
    EXPECT_EQ(s2.cursor_row, 7);
    EXPECT_EQ(s2.cursor_column, 52);
    EXPECT_EQ(s1.platform.bells() + s2.platform.bells(), 0);
  }
}

TEST(EntryFieldTest, AcceptsAfterARefusalAndTakesTheNumericBeginning) {
  // Four texts for three fields: "0" is refused and the first field is asked again, so "1500yen"
  // becomes the principal, "1 0" the rate and "7.25abc" the years.
  Session s(CalcScreenKeys(kAnnual, kFinalAmount, {"0", "1500yen", "1 0", "7.25abc"}));
  s.Run();
  EXPECT_EQ(s.At(6, 50, 11), "      1,500");
  EXPECT_EQ(s.At(7, 52, 9), " 10.00000");  // blanks inside a number are ignored
  EXPECT_EQ(s.At(8, 50, 13), YearsEcho(" 7.25 "));
}

TEST(EntryFieldTest, YearsEchoStartsAtColumn57) {
  Session s(CalcScreenKeys(kAnnual, kFinalAmount, {"1000", "5", "10"}));
  s.Run();
  EXPECT_EQ(s.Row(8, 50, 56), Blanks(7));
  // The number with its blank on either side takes columns 57 to 60; columns 61 and 62 stay blank
  // before the unit at 63.
  EXPECT_EQ(s.Row(8, 57, 62), " 10   ");
  EXPECT_EQ(s.At(8, 63, 2), "年");
}

// A rate typed past column 60: the echo covers 52-60, the blank run 7, 8, 9
// or 11 columns from 52; typed characters right of both stay.
TEST(EntryFieldTest, LongRateEntryLeavesCharactersBeyondTheEcho) {
  const std::string typed = "1.2345678987654321";  // columns 52-69
  for (const Layout& layout : kLayouts) {
    // Stays -1 on the screens that solve for the rate, which have no field with this unit and are
    // skipped.
    int rate_index = -1;
    for (int i = 0; i < 3; ++i) {
      if (layout.units[i] == "％") rate_index = i;
    }
    if (rate_index < 0) continue;
    // Fills the fields above the rate: none when the rate comes first, one principal when it comes
    // second.
    std::vector<std::string> entries(static_cast<std::size_t>(rate_index), "1000");
    entries.push_back(typed);
    Session s(CalcScreenKeys(layout.period, layout.solve_for, entries));
    s.Run();
    SCOPED_TRACE(layout.second_title);
    int row = 6 + rate_index;
    EXPECT_EQ(s.At(row, 52, 9), "  1.23457");
    bool eleven = layout.period == kHalfYear && layout.solve_for == kPrincipal;
    // Columns 61 and 62 received the typed digits "98". Only the half-yearly principal screen
    // blanks 11 columns, 52 to 62, and so clears them; the shorter runs end at column 60 at the
    // latest.
    EXPECT_EQ(s.At(row, 61, 2), eleven ? "  " : "98");
    EXPECT_EQ(s.At(row, 63, 7), "7654321");  // the unit was typed over and stays so
  }
}

// ---- Arithmetic faults -------------------------------------------------------

struct Fault {
  CompoundingPeriod period;
  SolveFor solve_for;
  // In the order of the entry rows, as in Worked. Each text is accepted by its field, so the fault
  // arises in the calculation and not in the entry.
  std::vector<std::string> entries;
  std::string message;
};

TEST(CalcScreenTest, ArithmeticFaultsEndWithTheErrorReport) {
  const std::string overflow = "計算結果がオーバーフローしました(ERR=6)";
  const Fault faults[] = {
      // 11^30 = 1.7E+31, times 1E+30 is beyond the largest Single.
      {kAnnual, kFinalAmount, {"1E30", "1000", "30"}, overflow},
      // Power: 100 ln 11 = 239.8 is above 88.72283.
      {kAnnual, kFinalAmount, {"1000", "1000", "100"}, overflow},
      {kMonthly, kPrincipal, {"1000", "1000", "100"}, overflow},
      // Years 1E-50 is stored as +0: 1 / 0.
      {kAnnual, kRate, {"1000", "1E-50", "8000"}, "0 で除算しました(ERR=11)"},
      // A rate too small to move 1 + Rate: ln 1 = 0 is the divisor.
      {kAnnual, kYears, {"1000", "1E-10", "2000"}, "0 で除算しました(ERR=11)"},
      // A final amount stored as +0: ln 0.
      {kHalfYear, kYears, {"1000", "5", "1E-50"}, "引数が許される範囲ではありません(ERR=5)"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.entries[0] + " / " + fault.entries[1] + " / " + fault.entries[2]);
    // The extra key comes after the three entries; the run must then end with exit code 0 and
    // exactly one restore of the platform.
    Session s(CalcScreenKeys(fault.period, fault.solve_for, fault.entries) + "x");
    s.Run();
    EXPECT_EQ(s.exit_code, 0);
    EXPECT_EQ(s.platform.restores(), 1);
    // The program writes its message in Shift-JIS, so the UTF-8 text is converted before its bytes
    // are compared.
    std::string expected_start =
        "\r\n" + Utf8ToSjis(fault.message) + "\r\nmodule=PELOR    at address ";
    const std::string& output = s.platform.console_output();
    EXPECT_EQ(output.substr(0, expected_start.size()), expected_start);
    // Only the form of the address is checked, four hexadecimal digits on either side of a colon,
    // so its value may change without failing the test.
    EXPECT_TRUE(std::regex_search(output.substr(expected_start.size()),
                                  std::regex("^[0-9A-F]{4}:[0-9A-F]{4}\r\n")))
        << output;
    EXPECT_EQ(s.Row(17), Blanks(80));         // no result was written
    EXPECT_NE(s.Row(8, 50, 62), Blanks(13));  // the three entries were echoed
  }
}

// The result lines are written as their values are computed: the rate per
// year 1E37 shown times 100 overflows on row 17, after rows 12 and 14, with
// the cursor already at row 17's first column, where the report then begins.
TEST(CalcScreenTest, AFaultInAShownValueLeavesTheLinesBeforeIt) {
  // With one year the exponent is 1, so the rate comes out near 1E37, still a valid Single. Times
  // 100 it is 1E39, beyond the largest Single of about 3.4E38, so the fault comes only when the
  // value is shown.
  Session s(CalcScreenKeys(kAnnual, kRate, {"1", "1", "1E37"}) + "x");
  s.Run();
  EXPECT_EQ(s.At(12, 26, 21), "元金           1円 を");
  // The % is the overflow mark of the target amount: 1E37 does not fit its field of ten places,
  // yet it is shown without a fault.
  EXPECT_EQ(s.At(14, 23, 11), "   1 年 で%");
  EXPECT_EQ(s.Row(17), Blanks(80));
  EXPECT_EQ(s.cursor_row, 17);
  // Column 25 is where the rate screens begin their result line, so the cursor had been placed but
  // nothing written.
  EXPECT_EQ(s.cursor_column, 25);
  std::string expected_start = "\r\n" + Utf8ToSjis("計算結果がオーバーフローしました(ERR=6)");
  EXPECT_EQ(s.platform.console_output().substr(0, expected_start.size()), expected_start);
  EXPECT_EQ(s.platform.restores(), 1);
}

}  // namespace
}  // namespace savings
