// `savings replay` through the executable: screens written out from the
// layout tables, from a file and from standard input; one cross-check
// against the scripted platform, for the picture --png writes (the
// rasteriser's of the same moment) with the rows beside it; the reports,
// *Break*, and the line editor's last byte.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "frontends/raster/png_file.h"
#include "frontends/raster/rasteriser.h"
#include "program/program.h"
#include "testing/run_process.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

struct Expected {
  std::string rows;  // 25 lines, trailing blanks trimmed
  std::string console_output;
  RasterPicture picture;
};

std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The program on the scripted platform with the bytes as redirected input;
// the screen is read and drawn at every wait, the last one kept.
Expected ScriptedRun(const std::string& keys) {
  ScriptedPlatform platform;
  platform.set_input_is_console(false);
  platform.set_output_is_console(false);
  platform.Type(keys);
  Expected expected;
  platform.on_wait = [&](const Console& console) {
    expected.rows.clear();
    for (int row = 1; row <= kRows; ++row)
      expected.rows += Trimmed(RowText(console.text(), row)) + "\n";
    Rasterise(console, expected.picture);
  };
  Console console(platform);
  EXPECT_EQ(RunProgram(console), 0);
  expected.console_output = SjisToUtf8(platform.console_output());
  return expected;
}

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(Replay, MatchesTheScriptedScreenAndPicture) {
  struct Case {
    const char* name;
    std::string keys;
    const char* shows;  // a text of the screen, so a blank screen cannot pass
  };
  const Case cases[] = {
      {"empty file", "", "処理番号を選択して下さい"},
      {"annual final amount, then the command bar", "111000\r5\r10\r ", "円になります"},
      {"ends in BS on the command bar", "111000\r5\r10\r \b", "完全終了"},
      {"monthly years, input ends in an entry", "341000\r5\r", "年換算利率は、何％ですか"},
      {"error 13 from a percent sign", "111000\r5.5%\r", "年利率は、何％ですか"},
      {"CTRL+C in an entry", "11123\x03", "元金はいくらですか"},
      {"a comma asks again", "111,2\r", "再入力してください"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("replay_test");
    std::string keys_file = folder.File("replay_keys"), png_file = folder.File("replay.png");
    std::ofstream(keys_file, std::ios::binary) << c.keys;
    ProcessResult run = RunProcess({SAVINGS_EXE, "replay", keys_file, "--png", png_file});
    Expected expected = ScriptedRun(c.keys);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(expected.rows.find(c.shows), std::string::npos) << expected.rows;
    std::string console_text = WithoutCarriageReturns(expected.console_output);
    if (!console_text.empty() && console_text.back() != '\n') console_text += '\n';
    EXPECT_EQ(run.out, expected.rows + console_text);
    std::optional<RasterPicture> picture = ReadPng(png_file);
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(*picture == expected.picture);
  }
}

TEST(Replay, ReportsAndBreakFollowTheScreen) {
  TempFolder folder("replay_test");
  std::string keys_file = folder.File("replay_error_keys");
  std::ofstream(keys_file, std::ios::binary) << "111000\r5.5%\r";
  ProcessResult error = RunProcess({SAVINGS_EXE, "replay", keys_file});
  EXPECT_EQ(error.exit_code, 0);
  // Row 25 of the screen, the report's first line break, then its lines.
  EXPECT_NE(error.out.find("\n\n変数,式の型が一致しません(ERR=13)\nmodule=PELOR    at address "),
            std::string::npos)
      << error.out;
  std::ofstream(keys_file, std::ios::binary) << "11123\x03";
  ProcessResult brk = RunProcess({SAVINGS_EXE, "replay", keys_file});
  EXPECT_EQ(brk.out.substr(brk.out.size() - 9), "\n*Break*\n");
}

TEST(Replay, FilesThatCannotBeUsedFail) {
  TempFolder folder("replay_test");
  std::string missing = folder.File("no_such_keys_file");
  ProcessResult unread = RunProcess({SAVINGS_EXE, "replay", missing});
  EXPECT_EQ(unread.exit_code, 1);
  EXPECT_EQ(unread.out, "");
  EXPECT_EQ(unread.err, "savings: cannot read " + missing + ": No such file or directory\n");

  std::string keys_file = folder.File("replay_png_keys");
  std::ofstream(keys_file, std::ios::binary) << "";
  ProcessResult unwritten =
      RunProcess({SAVINGS_EXE, "replay", keys_file, "--png", "/nonexistent-dir/x.png"});
  EXPECT_EQ(unwritten.exit_code, 1);
  EXPECT_EQ(unwritten.err,
            "savings: cannot write /nonexistent-dir/x.png: No such file or directory\n");
}

// Rows written out from the screens' layout tables, not from the program:
// text at (row, column), everything else blank, 25 rows.
struct Placed {
  int row, column;
  std::string text;
};

std::string Screen(const std::vector<Placed>& texts) {
  std::vector<std::string> rows(kRows);
  for (const Placed& at : texts) rows[at.row - 1] = std::string(at.column - 1, ' ') + at.text;
  std::string screen;
  for (const std::string& row : rows) screen += row + "\n";
  return screen;
}

TEST(Replay, ScreensAsTheLayoutPlacesThem) {
  const std::string title = "       ★ 預 貯 金 計 算 ★";
  auto PeriodMenu = [&](const char* subtitle) {
    return Screen({{3, 24, title},
                   {5, 24, subtitle},
                   {7, 24, "    1.   元 利 合 計 を求める"},
                   {9, 24, "    2.   利       率 を求める"},
                   {11, 24, "    3.   金       額 を求める"},
                   {13, 24, "    4.   年       数 を求める"},
                   {15, 24, "    0.   メインメニュ－"},
                   {17, 24, "  処理番号を選択して下さい....."}});
  };
  struct Case {
    const char* name;
    std::string keys;
    std::string out;
  };
  const Case cases[] = {
      {"no keys: the main menu", "",
       Screen({{3, 24, title},
               {5, 24, "     （金額･利率･年数の関係）"},
               {8, 24, "      1.  １  年  複利計算"},
               {10, 24, "      2.  半  年  複利計算"},
               {12, 24, "      3.    月    複利計算"},
               {14, 24, "      0.  終        了"},
               {17, 24, "    処理番号を選択して下さい....."}})},
      {"key 1: the annual menu, items 1 to 4 final, rate, principal, years", "1",
       PeriodMenu("（１年複利：金額･利率･年数の関係）")},
      {"key 2: the half-yearly menu", "2", PeriodMenu("（半年複利：金額･利率･年数の関係）")},
      // 1000 · 1.05^10 = 1628.89: the picture rounds to 1,629; the years
      // step to column 57, the rate's echo is "###.#####".
      {"annual final amount of 1000 yen at 5 % for 10 years", "111000\r5\r10\r",
       Screen({{3, 25, "１年複利：金額･利率･年数の関係から"},
               {4, 25, "      預貯金の受取額を求める"},
               {6, 20, "元金はいくらですか........          1,000  円"},
               {7, 20, "年利率は、何％ですか......        5.00000  ％"},
               {8, 20, "預ける年数は、何年ですか..            10   年"},
               {11, 31, "年利率   5  ％ で"},
               {13, 31, "元金       1,000円 を"},
               {15, 31, " 10   年預けると"},
               {17, 29, "      1,629円になります"}})},
      // The error report follows the 25 rows, CR LF as LF.
      {"error 13 from 5.5% on the rate", "111000\r5.5%\r",
       Screen({{3, 25, "１年複利：金額･利率･年数の関係から"},
               {4, 25, "      預貯金の受取額を求める"},
               {6, 20, "元金はいくらですか........          1,000  円"},
               // typed at the entry column 52, the unit at 63
               {7, 20, "年利率は、何％ですか......      5.5%       ％"}}) +
           "\n変数,式の型が一致しません(ERR=13)\nmodule=PELOR    at address 6B76:0075\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("replay_test");
    std::string keys_file = folder.File("replay_literal_keys");
    std::ofstream(keys_file, std::ios::binary) << c.keys;
    // From the file, and from standard input.
    for (const ProcessResult& run :
         {RunProcess({SAVINGS_EXE, "replay", keys_file}),
          RunProcess({SAVINGS_EXE, "replay", "-"}, InputFrom(keys_file))}) {
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, c.out);
    }
  }
}

// The lines `savings replay` prints for `keys`, which must end the program
// with exit code 0.
std::vector<std::string> ReplayedLines(const std::string& keys) {
  TempFolder folder("replay_test");
  std::string keys_file = folder.File("replay_keys");
  std::ofstream(keys_file, std::ios::binary) << keys;
  ProcessResult run = RunProcess({SAVINGS_EXE, "replay", keys_file});
  EXPECT_EQ(run.exit_code, 0);
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < run.out.size();) {
    std::size_t end = run.out.find('\n', at);
    rows.push_back(run.out.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_GE(rows.size(), 25u) << run.out;
  return rows;
}

const std::string kPrincipalLabel = std::string(19, ' ') + "元金はいくらですか........";

// An entry takes C0 bytes as characters; on standard output, often a
// terminal, they are escaped as the messages escape them (\x01), every
// other byte as the screen has it. Row 6 shows the principal's echo.
TEST(Replay, ControlBytesOfTheScreenAreEscaped) {
  std::vector<std::string> rows = ReplayedLines(
      "111\x01\x1a"
      "5");
  ASSERT_GE(rows.size(), 25u);
  // The entry is 4 of the field's 13 columns; each control byte shown
  // widens the row by three more.
  EXPECT_EQ(rows[5],
            kPrincipalLabel + std::string(4, ' ') + "1\\x01\\x1a5" + std::string(9, ' ') + "円");
  for (const std::string& row : rows)
    for (char c : row) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << row;
}

// The line editor holds 255 bytes: the 255th is taken and RETURN after it
// ends the line; a 256th is refused (with the bell), so the line's last
// digit is lost. Row 6 shows the principal's echo.
TEST(Replay, AnEntryOfExactly255BytesAndItsLineEnd) {
  struct Case {
    std::size_t blanks;  // between the 1 and the 2
    std::string row6;
  };
  const Case cases[] = {
      {253, kPrincipalLabel + std::string(13, ' ') + "12"},  // 255 bytes: 12
      {254, kPrincipalLabel + std::string(14, ' ') + "1"},   // 256 bytes: the 2 refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blanks + 2);
    std::vector<std::string> rows =
        ReplayedLines("111" + std::string(c.blanks, ' ') + "2\r100\r1\r");
    ASSERT_GE(rows.size(), 25u);
    EXPECT_EQ(rows[5], c.row6);
  }
}

}  // namespace
}  // namespace savings
