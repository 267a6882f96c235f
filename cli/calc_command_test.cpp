// `savings calc` through the real executable with no terminal: the result
// lines of all twelve screens on the worked cases of their formulas, the
// refusals with their one-line reasons, each run-time error, --json parsed
// back, and --table against single final-amount calculations. Expected
// lines are written out by hand from the screens' result layouts (label,
// free-format number with its sign position and blank, "##########," 11
// wide, "####" 4 wide).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "console/shift_jis.h"
#include "testing/run_process.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

using Args = std::vector<std::string>;

ProcessResult Calc(const Args& args) {
  Args argv{SAVINGS_EXE, "calc"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

struct ResultCase {
  Args args;
  std::vector<std::string> lines;
};

TEST(Calc, ResultLinesOfAllTwelveScreens) {
  const ResultCase cases[] = {
      // Final amount: (1 + rate/k)^(k·years) · principal with a base of 2.
      {{"final", "--principal", "1000", "--rate", "100", "--years", "3"},
       {"年利率   100  ％ で", "元金       1,000円 を", " 3   年預けると",
        "      8,000円になります"}},
      {{"final", "--half-year", "--principal", "1000", "--rate", "200", "--years", "1"},
       {"年換算利率    200  ％ で", "元金       1,000円 を", " 1   年預けると",
        "      4,000円になります"}},
      {{"final", "--monthly", "--principal", "1000", "--rate", "1200", "--years", "1"},
       {"年換算利率   1200  ％ で", "元金       1,000円 を", " 1   年預けると",
        "  4,096,000円になります"}},
      // The example of seven significant digits: 162,889,463 exactly.
      {{"final", "--principal", "100000000", "--rate", "5", "--years", "10"},
       {"年利率   5  ％ で", "元金 100,000,000円 を", " 10   年預けると",
        "162,889,392円になります"}},
      // Rate: the rate per period, shown times 100, 200 or 1200.
      {{"rate", "--principal", "1000", "--years", "3", "--final", "8000"},
       {"元金       1,000円 を", "   3 年 で      8,000円 にするには",
        " 100   ％ の年利率が必要です"}},
      {{"rate", "--half-year", "--principal", "1000", "--years", "1", "--final", "4000"},
       {"元金       1,000円 を", "   1 年 で      4,000円 にするには",
        " 200   ％ の年換算利率が必要です"}},
      {{"rate", "--monthly", "--principal", "1000", "--years", "1", "--final", "4096000"},
       {"元金       1,000円 を", "   1 年 で  4,096,000円 にするには",
        " 1200   ％ の年換算利率が必要です"}},
      {{"rate", "--principal", "2000", "--years", "1", "--final", "1000"},
       {"元金       2,000円 を", "   1 年 で      1,000円 にするには",
        "-50   ％ の年利率が必要です"}},
      // Principal.
      {{"principal", "--rate", "100", "--years", "3", "--final", "8000"},
       {"年利率   100  ％ で", "   3 年 で      8,000円 にするには", "      1,000円 預けて下さい"}},
      {{"principal", "--half-year", "--rate", "200", "--years", "1", "--final", "4000"},
       {"年換算利率   200  ％ で", "   1 年 で      4,000円 にするには",
        "      1,000円 預けて下さい"}},
      {{"principal", "--monthly", "--rate", "1200", "--years", "1", "--final", "4096000"},
       {"年換算利率   1200  ％ で", "   1 年 で  4,096,000円 にするには",
        "      1,000円 預けて下さい"}},
      // Years: "####" shows whole years; the half-yearly screen halves its
      // half-years for the line.
      {{"years", "--principal", "1000", "--rate", "100", "--final", "8000"},
       {"年利率   100  ％ で", "元金       1,000円 を", "      8,000円にするには",
        "   3  年かかります"}},
      {{"years", "--half-year", "--principal", "1000", "--rate", "200", "--final", "4000"},
       {"年換算利率    200  ％ で", "元金       1,000円 を", "      4,000円にするには",
        "   1  年かかります"}},
      {{"years", "--monthly", "--principal", "1000", "--rate", "1200", "--final", "4096000"},
       {"年換算利率   1200  ％ で", "元金       1,000円 を", "  4,096,000円にするには",
        "   1  年かかります"}},
      {{"years", "--principal", "1000", "--rate", "5", "--final", "2000"},
       {"年利率   5  ％ で", "元金       1,000円 を", "      2,000円にするには",
        "  14  年かかります"}},
      {{"years", "--principal", "2000", "--rate", "5", "--final", "1000"},
       {"年利率   5  ％ で", "元金       2,000円 を", "      1,000円にするには",
        " -14  年かかります"}},
      // Texts as a typed line takes them: blanks around, a unit after the
      // digits, the quoted form, an exponent.
      {{"final", "--principal", "  1000  ", "--rate", "1E2", "--years", "3年"},
       {"年利率   100  ％ で", "元金       1,000円 を", " 3   年預けると",
        "      8,000円になります"}},
      {{"final", "--principal", "\"1000\"", "--rate", "100", "--years", "3"},
       {"年利率   100  ％ で", "元金       1,000円 を", " 3   年預けると",
        "      8,000円になります"}},
  };
  for (const ResultCase& c : cases) {
    ProcessResult run = Calc(c.args);
    std::string name = c.args[0] + " " + c.args[1] + " " + c.args[2];
    EXPECT_EQ(run.exit_code, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out, Lines(c.lines)) << name;
    EXPECT_EQ(run.err, "") << name;
  }
}

TEST(Calc, RefusedEntriesSayWhyAndWhatToType) {
  struct Case {
    Args args;
    std::string line;
  };
  const Case cases[] = {
      {{"final", "--principal", "1000", "--rate", "0.3", "--years", "1"},
       "--rate 0.3: an entry must begin with a digit 1 to 9; for 0.3 % type 3E-1"},
      {{"final", "--principal", "1,000", "--rate", "5", "--years", "1"},
       "--principal 1,000: a comma ends the entry; type 1000"},
      {{"final", "--principal", "1000", "--rate", "5", "--years", ".5"},
       "--years .5: an entry must begin with a digit 1 to 9; for .5 years type 5E-1"},
      {{"rate", "--principal", "1000", "--years", "1", "--final", "0.125E2"},
       "--final 0.125E2: an entry must begin with a digit 1 to 9; for 0.125E2 yen type 125E-1"},
      {{"final", "--principal", "0100", "--rate", "5", "--years", "1"},
       "--principal 0100: an entry must begin with a digit 1 to 9; for 0100 yen type 100"},
      {{"final", "--principal", "0", "--rate", "5", "--years", "1"},
       "--principal 0: an entry must begin with a digit 1 to 9; the screen takes no zero"},
      {{"final", "--principal", "-5", "--rate", "5", "--years", "1"},
       "--principal -5: an entry must begin with a digit 1 to 9; the screen takes no negative "
       "value"},
      {{"final", "--principal", "+5", "--rate", "5", "--years", "1"},
       "--principal +5: an entry must begin with a digit 1 to 9; type it without the sign"},
      {{"final", "--principal", "1000", "--rate", "5", "--years", ""},
       "--years \"\": an entry must begin with a digit 1 to 9; type a number"},
      {{"final", "--principal", "   ", "--rate", "5", "--years", "1"},
       "--principal    : an entry must begin with a digit 1 to 9; type a number"},
      {{"final", "--principal", "５", "--rate", "5", "--years", "1"},
       "--principal ５: an entry must begin with a digit 1 to 9; type half-width digits"},
      {{"final", "--principal", "x1", "--rate", "5", "--years", "1"},
       "--principal x1: an entry must begin with a digit 1 to 9"},
      {{"final", "--principal", "1😀", "--rate", "5", "--years", "1"},
       "--principal 1😀: 😀 has no Shift-JIS form, so the screen refuses it"},
      {{"final", "--principal", "1\xff", "--rate", "5", "--years", "1"},
       "--principal 1\xff: it is not valid UTF-8"},
      {{"final", "--principal", "1" + std::string(255, '0'), "--rate", "5", "--years", "1"},
       "--principal 1" + std::string(255, '0') + ": an entry holds at most 255 bytes"},
      {{"final", "--principal", "\"1\"2", "--rate", "5", "--years", "1"},
       "--principal \"1\"2: only blanks may follow a closing quote; type 12"},
      {{"final", "--table", "--principal", "1", "--rate", "5", "--years", "10001"},
       "--years 10001: --table lists at most 10000 years"},
      {{"final", "--table", "--principal", "1", "--rate", "5", "--years", "10000.5"},
       "--years 10000.5: --table lists at most 10000 years"},
      // The screen asks its fields in order: the principal's refusal comes
      // before the rate's error on the final-amount screen.
      {{"final", "--principal", "0", "--rate", "5%", "--years", "1"},
       "--principal 0: an entry must begin with a digit 1 to 9; the screen takes no zero"},
  };
  for (const Case& c : cases) {
    ProcessResult run = Calc(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.line;
    EXPECT_EQ(run.out, "") << c.line;
    EXPECT_EQ(run.err, "savings: " + c.line + "\n");
  }
}

// 255 bytes, the line editor's whole line, down to its last byte: the
// blanks inside a number are skipped, so "1 ... 2" is 12.
TEST(Calc, EntryOfExactlyOneLineIsTaken) {
  ProcessResult run = Calc(
      {"final", "--principal", "1" + std::string(253, ' ') + "2", "--rate", "100", "--years", "1"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, Lines({"年利率   100  ％ で", "元金          12円 を", " 1   年預けると",
                            "         24円になります"}));
}

// Every error an entry or a formula can raise, its report whole: the
// message, the module and the fixed address of the place that raised it;
// after error 13 from a percent sign, one English line naming the cause. The
// other two numbers cannot come from calc: 2 needs an "&" form, which no
// entry beginning with 1 to 9 is, and 62 the end of redirected input in an
// entry.
TEST(Calc, RunTimeErrorsPrintTheReportAndExitOne) {
  struct Case {
    Args args;
    std::string err;
  };
  // Error 13's report, then the line naming the entry and the cause.
  auto type_mismatch = [](const std::string& entry, const char* after) {
    return "変数,式の型が一致しません(ERR=13)\nmodule=PELOR    at address 6B76:0075\nsavings: " +
           entry + ": error 13 comes from a percent sign after a number with " + after +
           "; type the number without it\n";
  };
  const Case cases[] = {
      {{"final", "--principal", "1000", "--rate", "5.5％", "--years", "1"},
       type_mismatch("--rate 5.5％", "a point")},
      {{"final", "--principal", "1000", "--rate", "5E1%", "--years", "1"},
       type_mismatch("--rate 5E1%", "an exponent")},
      // The principal screen asks the rate first: its error comes before the
      // final amount's refusal.
      {{"principal", "--rate", "5.5%", "--years", "1", "--final", "0"},
       type_mismatch("--rate 5.5%", "a point")},
      // Only the entry that raised it is named: the principal's 5% is taken.
      {{"final", "--principal", "5%", "--rate", "5.5%", "--years", "1"},
       type_mismatch("--rate 5.5%", "a point")},
      // The principal's text has an e before its percent sign too, but it is
      // taken (as 5): the rate raised the error.
      {{"final", "--principal", "5 yen%", "--rate", "5.5%", "--years", "1"},
       type_mismatch("--rate 5.5%", "a point")},
      {{"final", "--principal", "1E39", "--rate", "5", "--years", "1"},
       "計算結果がオーバーフローしました(ERR=6)\nmodule=PELOR    at address 9952:004F\n"},
      {{"final", "--principal", "1E30", "--rate", "1000", "--years", "100"},
       "計算結果がオーバーフローしました(ERR=6)\nmodule=PELOR    at address 9952:003F\n"},
      // A rate too small for 1 + rate to differ from 1: ln 1 is 0.
      {{"years", "--principal", "1000", "--rate", "1E-10", "--final", "2000"},
       "0 で除算しました(ERR=11)\nmodule=PELOR    at address 9952:005F\n"},
      // A final amount below the smallest Single is stored as 0: ln 0.
      {{"years", "--principal", "1000", "--rate", "5", "--final", "1E-40"},
       "引数が許される範囲ではありません(ERR=5)\nmodule=PELOR    at address 9952:0064\n"},
  };
  for (const Case& c : cases) {
    ProcessResult run = Calc(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.err;
    EXPECT_EQ(run.out, "") << c.err;
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(Calc, JsonCarriesBitsLinesAndTheExactValue) {
  ProcessResult run =
      Calc({"final", "--json", "--principal", "100000000", "--rate", "5", "--years", "10"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  nlohmann::json object = nlohmann::json::parse(run.out);
  EXPECT_EQ(object["what"], "final");
  EXPECT_EQ(object["period"], "annual");
  EXPECT_EQ(object["principal"]["text"], "100000000");
  EXPECT_EQ(object["principal"]["value"], 100000000.0);
  EXPECT_EQ(object["principal"]["bits"], "4CBEBC20");
  // The rate as the formulas hold it: 5 % as the Single nearest 0.05.
  EXPECT_EQ(object["rate"]["text"], "5");
  EXPECT_EQ(object["rate"]["bits"], "3D4CCCCD");
  EXPECT_EQ(object["rate"]["value"], static_cast<double>(0.05f));
  EXPECT_EQ(object["years"]["bits"], "41200000");
  EXPECT_FALSE(object.contains("final"));
  EXPECT_EQ(object["result"]["value"], 162889392.0);
  EXPECT_EQ(object["result"]["bits"], "4D1B57EB");
  EXPECT_EQ(object["result"]["display"], 162889392.0);
  EXPECT_EQ(object["result"]["lines"],
            nlohmann::json::array({"年利率   5  ％ で", "元金 100,000,000円 を", " 10   年預けると",
                                   "162,889,392円になります"}));
  EXPECT_EQ(std::round(object["exact"].get<double>()), 162889463.0);
}

TEST(Calc, JsonExactIsTheQuantityTheScreenKeeps) {
  struct Case {
    Args args;
    double exact;
  };
  const Case cases[] = {
      // The rate per half-year, 1: the final amount is four times the principal.
      {{"rate", "--half-year", "--principal", "1000", "--years", "1", "--final", "4000"}, 1.0},
      // The half-yearly years screen keeps half-years.
      {{"years", "--half-year", "--principal", "1000", "--rate", "200", "--final", "4000"}, 2.0},
      {{"years", "--monthly", "--principal", "1000", "--rate", "1200", "--final", "4096000"}, 1.0},
      {{"principal", "--rate", "100", "--years", "3", "--final", "8000"}, 1000.0},
      // Typed 0.1 % is 1/1000 exactly before any Single rounding.
      {{"final", "--principal", "1000000", "--rate", "1E-1", "--years", "1"}, 1001000.0},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    args.push_back("--json");
    ProcessResult run = Calc(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    double exact = nlohmann::json::parse(run.out)["exact"].get<double>();
    EXPECT_NEAR(exact, c.exact, 1e-9 * c.exact) << c.args[0] << " " << c.args[1];
  }
}

TEST(Calc, JsonErrorsAreObjectsWithTheSameExitCodes) {
  ProcessResult refused =
      Calc({"final", "--json", "--principal", "1000", "--rate", "0.3", "--years", "1"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_EQ(refused.err, "");
  nlohmann::json r = nlohmann::json::parse(refused.out);
  EXPECT_EQ(r["error"], "refused");
  EXPECT_EQ(r["message"],
            "--rate 0.3: an entry must begin with a digit 1 to 9; for 0.3 % type 3E-1");

  ProcessResult failed =
      Calc({"final", "--json", "--principal", "1000", "--rate", "5.5％", "--years", "1"});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.err, "");
  nlohmann::json f = nlohmann::json::parse(failed.out);
  EXPECT_EQ(f["error"], "run-time error");
  EXPECT_EQ(f["number"], 13);
  EXPECT_EQ(
      f["message"].get<std::string>().rfind("変数,式の型が一致しません(ERR=13)\nmodule=PELOR", 0),
      0u);
}

// The amount of row 17 of a final-amount calculation, blanks trimmed.
std::string FinalAmountShown(const std::string& years, const char* period) {
  ProcessResult run =
      Calc({"final", period, "--principal", "1000000", "--rate", "3.3", "--years", years});
  std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
  return std::regex_replace(last, std::regex("^ *([-0-9,]+)円になります\n$"), "$1");
}

long long Yen(std::string text) {
  std::erase(text, ',');
  return std::stoll(text);
}

TEST(Calc, TableRowsAreFinalAmountCalculationsOfThoseYears) {
  for (const char* period : {"--annual", "--half-year", "--monthly"}) {
    SCOPED_TRACE(period);
    ProcessResult run = Calc(
        {"final", "--table", period, "--principal", "1000000", "--rate", "3.3", "--years", "7.5"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < run.out.size();) {
      std::size_t end = run.out.find('\n', at);
      rows.push_back(run.out.substr(at, end - at));
      at = end + 1;
    }
    const std::vector<std::string> years{"1", "2", "3", "4", "5", "6", "7", "7.5"};
    ASSERT_EQ(rows.size(), years.size() + 1) << run.out;
    std::smatch header;
    ASSERT_TRUE(
        std::regex_match(rows[0], header, std::regex("( *years)  ( *final amount)  ( *gain)")))
        << rows[0];
    long long before = 1000000;
    for (std::size_t i = 0; i < years.size(); ++i) {
      const std::string& row = rows[i + 1];
      ASSERT_EQ(row.size(), rows[0].size()) << "columns line up: " << row;
      std::smatch cells;
      ASSERT_TRUE(std::regex_match(row, cells, std::regex(" *([0-9.]+)  +([0-9,]+)  +([0-9,]+)")))
          << row;
      EXPECT_EQ(cells[1], years[i]);
      std::string amount = FinalAmountShown(years[i], period);
      EXPECT_EQ(cells[2], amount) << "year " << years[i];
      EXPECT_EQ(Yen(cells[3]), Yen(amount) - before) << "year " << years[i];
      before = Yen(amount);
    }
  }
}

TEST(Calc, TableUnderJsonIsAnArray) {
  ProcessResult run = Calc(
      {"final", "--table", "--json", "--principal", "1000", "--rate", "100", "--years", "2.5"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  nlohmann::json table = nlohmann::json::parse(run.out)["table"];
  ASSERT_EQ(table.size(), 3u);
  const double years[] = {1, 2, 2.5};
  const char* texts[] = {"2,000", "4,000", "5,657"};
  const double values[] = {2000, 4000, 5656.8542};  // 1000 · 2^2.5 = 5656.8542
  const double gains[] = {1000, 2000, 1657};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(table[i]["years"], years[i]);
    EXPECT_EQ(table[i]["final"]["text"], texts[i]);
    // Within a unit in the last place (2^-11 at 5656) of the exact power.
    EXPECT_NEAR(table[i]["final"]["value"].get<double>(), values[i], 0.0005);
    EXPECT_EQ(table[i]["gain"], gains[i]);
  }
  // Powers of two are exact Singles.
  EXPECT_EQ(table[0]["final"]["bits"], "44FA0000");
  EXPECT_EQ(table[1]["final"]["bits"], "457A0000");
}

// A Shift-JIS locale of the test's own (LOCPATH), made once.
const ProcessOptions& ShiftJisLocale() {
  static const TempFolder folder("cli-locales");
  static const ProcessOptions options = [] {
    ProcessOptions sjis;
    sjis.lang = "ja_JP.SJIS";
    sjis.locale_path = folder.path();
    MakeLocale(folder.path(), "SHIFT_JIS", "ja_JP", "ja_JP.SJIS");
    return sjis;
  }();
  EXPECT_TRUE(std::filesystem::exists(options.locale_path + "/ja_JP.SJIS"));
  return options;
}

// Under a Shift-JIS locale the texts come and go in Shift-JIS; JSON stays
// UTF-8, as JSON must be.
TEST(Calc, ShiftJisLocaleTakesAndPrintsShiftJis) {
  auto run = [&](Args args) {
    args.insert(args.begin(), {SAVINGS_EXE, "calc"});
    return RunProcess(args, ShiftJisLocale());
  };

  ProcessResult lines =
      run({"final", "--principal", "1000", "--rate", "100", "--years", Utf8ToSjis("3年")});
  EXPECT_EQ(lines.exit_code, 0) << lines.err;
  EXPECT_EQ(lines.out, Utf8ToSjis(Lines({"年利率   100  ％ で", "元金       1,000円 を",
                                         " 3   年預けると", "      8,000円になります"})));
  ProcessResult error =
      run({"final", "--principal", "1000", "--rate", Utf8ToSjis("5.5％"), "--years", "1"});
  EXPECT_EQ(error.exit_code, 1);
  EXPECT_EQ(error.err.rfind(Utf8ToSjis("変数,式の型が一致しません(ERR=13)\n"), 0), 0u);
  ProcessResult json = run(
      {"final", "--json", "--principal", "1000", "--rate", "100", "--years", Utf8ToSjis("3年")});
  nlohmann::json object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object["years"]["text"], "3年");
  EXPECT_EQ(object["result"]["lines"][3], "      8,000円になります");

  // Refusals and the cause of error 13 name the entry in Shift-JIS, after
  // the same prefix.
  ProcessResult refused =
      run({"final", "--principal", Utf8ToSjis("５"), "--rate", "5", "--years", "1"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_EQ(refused.err, Utf8ToSjis("savings: --principal ５: an entry must begin with a digit 1 "
                                    "to 9; type half-width digits\n"));
  EXPECT_EQ(error.err, Utf8ToSjis("変数,式の型が一致しません(ERR=13)\nmodule=PELOR    at address "
                                  "6B76:0075\nsavings: --rate 5.5％: error 13 comes from a "
                                  "percent sign after a number with a point; type the number "
                                  "without it\n"));
  // In Shift-JIS, C2 is a half-width katakana and 9F a lead byte: not a C1
  // control to escape; ESC is.
  ProcessResult usage = RunProcess({SAVINGS_EXE, "\xc2\x9f\x40\x1b"}, ShiftJisLocale());
  EXPECT_EQ(usage.err.substr(0, usage.err.find('\n')),
            "savings: \xc2\x9f\x40\\x1b: unknown command");
  ProcessResult window = RunProcess({SAVINGS_WINDOW, "-\xc2\x9f\x40\x1b"}, ShiftJisLocale());
  EXPECT_EQ(window.err.substr(0, window.err.find('\n')),
            "savings-window: -\xc2\x9f\x40\\x1b: unknown option");
}

// The JSON of refusals and run-time errors, written out whole; the same
// bytes under a UTF-8 and a Shift-JIS locale, the texts given in each.
TEST(Calc, JsonErrorsWrittenOutUnderBothLocales) {
  struct Case {
    Args args;  // UTF-8
    int exit_code;
    const char* json;
  };
  const Case cases[] = {
      {{"final", "--principal", "1000", "--rate", "0.3", "--years", "1"},
       2,
       R"({
  "error": "refused",
  "message": "--rate 0.3: an entry must begin with a digit 1 to 9; for 0.3 % type 3E-1"
})"},
      {{"final", "--principal", "５", "--rate", "5", "--years", "1"},
       2,
       R"({
  "error": "refused",
  "message": "--principal ５: an entry must begin with a digit 1 to 9; type half-width digits"
})"},
      {{"final", "--principal", "1000", "--rate", "5.5％", "--years", "1"},
       1,
       R"({
  "error": "run-time error",
  "number": 13,
  "message": "変数,式の型が一致しません(ERR=13)\nmodule=PELOR    at address 6B76:0075",
  "cause": "--rate 5.5％: error 13 comes from a percent sign after a number with a point; type the number without it"
})"},
      {{"final", "--principal", "5 yen%", "--rate", "5.5％", "--years", "1"},
       1,
       R"({
  "error": "run-time error",
  "number": 13,
  "message": "変数,式の型が一致しません(ERR=13)\nmodule=PELOR    at address 6B76:0075",
  "cause": "--rate 5.5％: error 13 comes from a percent sign after a number with a point; type the number without it"
})"},
      {{"final", "--principal", "1E39", "--rate", "5", "--years", "1"},
       1,
       R"({
  "error": "run-time error",
  "number": 6,
  "message": "計算結果がオーバーフローしました(ERR=6)\nmodule=PELOR    at address 9952:004F"
})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Args args{SAVINGS_EXE, "calc", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult utf8 = RunProcess(args);
    EXPECT_EQ(utf8.exit_code, c.exit_code);
    EXPECT_EQ(utf8.out, std::string(c.json) + "\n");
    EXPECT_EQ(utf8.err, "");
    for (std::string& arg : args) arg = Utf8ToSjis(arg);
    ProcessResult sjis = RunProcess(args, ShiftJisLocale());
    EXPECT_EQ(sjis.exit_code, c.exit_code);
    EXPECT_EQ(sjis.out, std::string(c.json) + "\n");
    EXPECT_EQ(sjis.err, "");
  }
}

// result.display: the result in its line's units, beside the variable's.
TEST(Calc, JsonDisplayIsTheResultInItsLinesUnits) {
  struct Case {
    Args args;
    double value, display;
  };
  const Case cases[] = {
      // The rate per half-year as a fraction, 1; its line shows 200 % a year.
      {{"rate", "--half-year", "--principal", "1000", "--years", "1", "--final", "4000"}, 1, 200},
      // A twelfth of 12 a month; 1200 % a year.
      {{"rate", "--monthly", "--principal", "1000", "--years", "1", "--final", "4096000"}, 1, 1200},
      {{"rate", "--principal", "1000", "--years", "3", "--final", "8000"}, 1, 100},
      // Half-years on the half-yearly years screen; years on its line.
      {{"years", "--half-year", "--principal", "1000", "--rate", "200", "--final", "4000"}, 2, 1},
      {{"years", "--monthly", "--principal", "1000", "--rate", "1200", "--final", "4096000"}, 1, 1},
      {{"final", "--principal", "1000", "--rate", "100", "--years", "3"}, 8000, 8000},
      {{"principal", "--rate", "100", "--years", "3", "--final", "8000"}, 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    Args args = c.args;
    args.push_back("--json");
    ProcessResult run = Calc(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    nlohmann::json result = nlohmann::json::parse(run.out)["result"];
    EXPECT_EQ(result["value"], c.value);
    EXPECT_EQ(result["display"], c.display);
  }
}

// Tables written out: whole years and a fraction, each period, a gain with
// thousands separators, and the year limit's last rows.
TEST(Calc, TablesWrittenOut) {
  struct Case {
    Args args;
    std::string table;
  };
  const Case cases[] = {
      // Doubling each year; 1000 · 2^3.5 = 11313.7.
      {{"--principal", "1000", "--rate", "100", "--years", "3.5"},
       "years  final amount   gain\n"
       "    1         2,000  1,000\n"
       "    2         4,000  2,000\n"
       "    3         8,000  4,000\n"
       "  3.5        11,314  3,314\n"},
      // 1000 · 2^0.5 = 1414.2: a fraction alone, in free format without
      // its leading zero, as the screens print it.
      {{"--principal", "1000", "--rate", "100", "--years", "5E-1"},
       "years  final amount  gain\n"
       "   .5         1,414   414\n"},
      // Doubling each half-year.
      {{"--half-year", "--principal", "1000", "--rate", "200", "--years", "1.5"},
       "years  final amount   gain\n"
       "    1         4,000  3,000\n"
       "  1.5         8,000  4,000\n"},
      // Doubling each month: 2^12.
      {{"--monthly", "--principal", "1000", "--rate", "1200", "--years", "1"},
       "years  final amount       gain\n"
       "    1     4,096,000  4,095,000\n"},
  };
  for (const Case& c : cases) {
    Args args{"final", "--table"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult run = Calc(args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, c.table);
  }
  // At the limit, 10000 rows. The rate 0.01 % is the Single 1.00010001659
  // plus one: 1000 · that^9999 = 2718.33, ^10000 = 2718.60 (mpmath), where
  // the exact 1.0001^10000 would give 2718.15.
  ProcessResult limit =
      Calc({"final", "--table", "--principal", "1000", "--rate", "1E-2", "--years", "10000"});
  EXPECT_EQ(limit.exit_code, 0) << limit.err;
  EXPECT_EQ(std::count(limit.out.begin(), limit.out.end(), '\n'), 10001);
  const std::string last =
      " 9999         2,718     0\n"
      "10000         2,719     1\n";
  EXPECT_EQ(limit.out.substr(limit.out.size() - std::min(limit.out.size(), last.size())), last);
}

}  // namespace
}  // namespace savings
