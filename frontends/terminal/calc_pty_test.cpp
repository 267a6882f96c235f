// One complete calculation in each compounding period through the real
// build/savings on a pseudo-terminal, typed key by key, its cells read back
// with libvterm: the entries' echoes, the result lines, the command bar in
// cyan and the end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "console/shift_jis.h"
#include "frontends/terminal/testing/savings_run.h"

namespace savings {
namespace {

using namespace std::chrono_literals;

struct Expected {
  int row;
  int column;
  std::string utf8;
};

struct Calculation {
  std::string menu_keys;
  std::vector<std::string> entries;
  std::vector<Expected> screen;  // the titles, echoes and result lines
};

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

struct Savings : SavingsRun {
  // One key at a time, each given time to be drawn before the next.
  void TypeKeys(const std::string& keys) {
    for (char key : keys) {
      session.Type(std::string(1, key));
      session.PumpFor(5ms);
    }
  }
};

// Columns a text covers on the model: its Shift-JIS bytes.
int Columns(const std::string& utf8) { return static_cast<int>(Utf8ToSjis(utf8).size()); }

// The words of an expected text with the column each starts at. Blank cells
// are left out: where a rule runs along a row, the terminal draws it in them.
std::vector<std::pair<int, std::string>> Words(const Expected& e) {
  std::vector<std::pair<int, std::string>> words;
  int column = e.column;
  std::size_t i = 0;
  while (i < e.utf8.size()) {
    std::size_t end = e.utf8.find(' ', i);
    if (end == std::string::npos) end = e.utf8.size();
    if (end > i) words.emplace_back(column, e.utf8.substr(i, end - i));
    column += Columns(e.utf8.substr(i, end - i)) + (end < e.utf8.size() ? 1 : 0);
    i = end + 1;
  }
  return words;
}

// The same words as the terminal shows them at those columns.
std::vector<std::pair<int, std::string>> Words(const VtermScreen& s, const Expected& e) {
  std::vector<std::pair<int, std::string>> words = Words(e);
  for (auto& [column, word] : words) word = s.RowText(e.row, column, column + Columns(word) - 1);
  return words;
}

const std::string kGuide20 =
    "       ［1 ｷ- : 年 ］［2 ｷ- : 半年 ］［3 ｷ- : 月 ］［0 ｷ- :総合ﾒﾆｭ-］        ";
const std::string kGuide21 =
    "       ［ESC ｷ- :再計算］［BS ｷ- :完全終了］［/ ｷ- :ﾒﾆｭ-消去］の各ｷ-を押す   ";

const std::vector<Calculation> kCalculations = {
    {"11",
     {"1000", "100", "3"},
     {{3, 25, "１年複利：金額･利率･年数の関係から"},
      {4, 25, "      預貯金の受取額を求める"},
      {6, 20, "元金はいくらですか........"},
      {6, 50, "      1,000"},
      {7, 52, "100.00000"},
      {8, 50, Blanks(7) + " 3 "},
      {11, 31, "年利率   100  ％ で"},
      {13, 31, "元金       1,000円 を"},
      {15, 31, " 3   年預けると"},
      {17, 29, "      8,000円になります"}}},
    {"22",
     {"1000", "1", "4000"},
     {{3, 25, "半年複利：金額･利率･年数の関係から"},
      {4, 25, "     預貯金の利率を求める"},
      {8, 20, "目標金額は、いくらですか.."},
      {8, 50, "      4,000"},
      {12, 26, "元金       1,000円 を"},
      {14, 23, "   1 年 で      4,000円 にするには"},
      {17, 25, " 200   ％ の年換算利率が必要です"}}},
    {"34",
     {"1000", "1200", "4096000"},
     {{3, 25, "月複利：金額･利率･年数の関係から"},
      {4, 25, "    預貯金の年数を求める"},
      {7, 52, "%1200.00000"},
      {11, 31, "年換算利率   1200  ％ で"},
      {15, 29, "  4,096,000円にするには "},
      {17, 28, "   1  年かかります"}}},
};

TEST(CalcTerminalTest, OneCalculationInEachPeriodTypedKeyByKey) {
  for (const Calculation& calculation : kCalculations) {
    SCOPED_TRACE(calculation.menu_keys);
    Savings run;
    ASSERT_TRUE(run.WaitForMainMenu());
    run.TypeKeys(calculation.menu_keys);
    ASSERT_TRUE(run.WaitForText(4, "預貯金の"));
    for (const std::string& entry : calculation.entries) run.TypeKeys(entry + "\r");
    VtermScreen& s = run.screen();
    auto shown = [&s](const Expected& e) { return Words(s, e) == Words(e); };
    const Expected& last = calculation.screen.back();
    ASSERT_TRUE(run.session.PumpUntil([&] { return shown(last); })) << s.RowText(17);
    for (const Expected& e : calculation.screen) {
      EXPECT_EQ(Words(s, e), Words(e)) << "row " << e.row << ": " << s.RowText(e.row);
    }
    EXPECT_EQ(s.RowText(20), Blanks(80));  // the bar waits for its pause key

    run.TypeKeys("x");
    ASSERT_TRUE(run.WaitForText(21, "完全終了"));
    EXPECT_EQ(s.ModelText(20, 2, 78), kGuide20);
    EXPECT_EQ(s.ModelText(21, 2, 78), kGuide21);
    EXPECT_EQ(s.ForegroundIndex(20, 11), 14);  // "1" in bright cyan
    EXPECT_EQ(s.ForegroundIndex(21, 11), 14);  // "E" of ESC
    EXPECT_EQ(s.bells(), 0);

    run.TypeKeys("\x7f");  // BS
    std::optional<int> status = run.session.WaitExit();
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.RowText(row), Blanks(80)) << row;
    EXPECT_TRUE(SameModes(run.session.Modes(), run.session.initial_modes()));
  }
}

}  // namespace
}  // namespace savings
