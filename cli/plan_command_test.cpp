// `savings plan` through the real executable: published examples and plans
// worked by hand (their digits checked in 50-digit arithmetic outside this
// code), the words in English and Japanese, the refusals with their one
// line, the no-answer cases and the year table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_process.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

using Args = std::vector<std::string>;

// Runs the built executable named by SAVINGS_EXE with "plan" put in front, so a test passes just
// what a user types after `savings plan`. `options` carries what isn't an argument: the locale, or
// the file used as standard input.
ProcessResult Plan(const Args& args, const ProcessOptions& options = {}) {
  Args argv{SAVINGS_EXE, "plan"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, options);
}

// Takes `args` by value because it appends --json to its own copy. Anything on stderr is recorded
// as a failure, yet the run goes on to the parse; output that is not JSON makes parse throw, which
// fails the calling test. The exit code is not looked at here.
nlohmann::json PlanJson(Args args) {
  args.push_back("--json");
  ProcessResult result = Plan(args);
  EXPECT_EQ(result.err, "");
  return nlohmann::json::parse(result.out);
}

// A command line the plan cannot read is followed by how to ask; a text or
// a plan it refuses is one line alone.
const std::string kUsage =
    "usage: savings plan final|principal|deposit|rate|years [OPTIONS]\n"
    "       savings plan --batch [FILE|-] [--output FILE] [--jobs N] [--quiet]\n";

// Correct significant digits of `value` against `reference`.
double DigitsAgainst(double value, double reference) {
  // Equal values would divide zero by the reference and take log10(0); 17 stands for full
  // agreement, as 17 significant digits are enough to identify a double.
  if (value == reference) return 17;
  // Minus the log of the relative error: 101 against 100 is off by 0.01, which gives 2 digits. The
  // reference must not be zero unless the value equals it. A NaN value gives NaN, which fails the
  // caller's comparison.
  return -std::log10(std::fabs(value - reference) / std::fabs(reference));
}

struct PublishedCase {
  const char* name;
  Args args;
  double expected;  // 50-digit reference, rounded to 17 digits
};

// The last case can be followed by hand: each 100 goes in at the start of a year that halves the
// balance, so 100 becomes 50, then 150 becomes 75. The order of the cases matters, because the
// monthly one is used again by its index after the loop.
TEST(PlanCommand, PublishedExamplesToFifteenDigits) {
  const PublishedCase cases[] = {
      {"a penny a second for a year at 10 %",
       {"final", "--deposit", "0.01", "--per-year", "31,536,000", "--rate", "10", "--years", "1"},
       331667.00669077689},
      {"360 monthly deposits of 1,000 reaching 1,000,000",
       {"rate", "--deposit", "1,000", "--monthly", "--years", "30", "--final", "1000000"},
       5.9764390081083915},
      {"8 years, 440,000 in, 263,175 out a year, 25,500 left",
       {"rate", "--principal", "440000", "--deposit", "-263175", "--years", "8", "--final",
        "25500"},
       58.387791102482313},
      {"-50 % with deposits at the start",
       {"final", "--deposit", "100", "--rate", "-50", "--years", "2", "--begin"},
       75},
  };
  for (const PublishedCase& c : cases) {
    nlohmann::json json = PlanJson(c.args);
    double value = json["result"]["value"].get<double>();
    EXPECT_GE(DigitsAgainst(value, c.expected), 15) << c.name << ": " << value;
  }
  // 0.498036584 % a month, as published.
  nlohmann::json monthly = PlanJson(cases[1].args);
  // The yearly rate divided by twelve: 5.97643900810839 / 12 = 0.498036584009. The tolerance is
  // half a unit in the ninth decimal, the last one published.
  EXPECT_NEAR(monthly["result"]["period_rate"].get<double>(), 0.498036584, 5e-10);
  // 360 deposits of 1,000. Whole numbers of this size are exact in a double, so plain equality
  // holds.
  EXPECT_EQ(monthly["result"]["paid_in"].get<double>(), 360000);
}

// Plans whose rate is a short decimal exactly: the answer is the double
// nearest it, to the last bit. 1000·1.1² = 1210; 10000·1.05² = 11025;
// 100·1.1 + 100 = 210; 1000·(1 + 0.8·r) = 1080 at r = 10 %; 1000·1.1³ =
// 1331; 1.21^0.5 = 1.1; 1000·1.0001 = 1000.1; 1000·0.9² = 810;
// 1,000,000·1.0001² = 1,000,200.01.
TEST(PlanCommand, RateSolvesToTheLastBit) {
  struct Case {
    Args args;
    double rate;
  };
  const Case cases[] = {
      {{"--principal", "1000", "--years", "2", "--final", "1210"}, 10},
      {{"--principal", "10000", "--years", "1", "--half-year", "--final", "11025"}, 10},
      {{"--deposit", "100", "--years", "2", "--final", "210"}, 10},
      {{"--principal", "1000", "--years", "1", "--tax", "20", "--final", "1080"}, 10},
      {{"--principal", "1000", "--years", "3", "--final", "1331"}, 10},
      {{"--principal", "1000", "--years", "0.5", "--final", "1100"}, 21},
      {{"--principal", "1000", "--years", "1", "--final", "1000.1"}, 0.01},
      {{"--principal", "1000", "--years", "2", "--final", "810"}, -10},
      {{"--principal", "1,000,000", "--years", "2", "--final", "1000200.01"}, 0.01},
  };
  for (const Case& c : cases) {
    Args args{"rate"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    double value = PlanJson(args)["result"]["value"].get<double>();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.rate))
        << c.args[1] << " " << c.args.back() << ": " << value;
  }
}

// The tax runs from 0 to 100 % both included: all of the interest withheld
// leaves the principal as it was.
TEST(PlanCommand, TaxUpToAHundredPercent) {
  EXPECT_EQ(PlanJson({"final", "--principal", "1000", "--rate", "10", "--years", "3", "--tax",
                      "100"})["result"]["value"],
            1000);
  EXPECT_EQ(PlanJson({"final", "--principal", "1000", "--rate", "10", "--years", "1", "--tax",
                      "0"})["result"]["value"],
            1100);
  for (const char* tax : {"100.000001", "-0.000001", "1e2"}) {
    ProcessResult refused =
        Plan({"final", "--principal", "1", "--rate", "1", "--years", "1", "--tax", tax});
    EXPECT_EQ(refused.exit_code, 2) << tax;
    EXPECT_NE(refused.err.find("--tax: "), std::string::npos) << tax << ": " << refused.err;
  }
}

TEST(PlanCommand, EveryRateOfATwoRootPlan) {
  // 100·1.1² − 230·1.1 − 230 = −362 = 100·1.2² − 230·1.2 − 230.
  nlohmann::json json = PlanJson(
      {"rate", "--principal", "100", "--deposit", "-230", "--years", "2", "--final", "-362"});
  ASSERT_EQ(json["result"]["all"].size(), 2u);
  // To the last bit, as the solver promises.
  EXPECT_EQ(json["result"]["all"][0].get<double>(), 10);
  EXPECT_EQ(json["result"]["all"][1].get<double>(), 20);
  ProcessResult text =
      Plan({"rate", "--principal", "100", "--deposit", "-230", "--years", "2", "--final", "-362"});
  EXPECT_EQ(text.out,
            "Two rates give this final amount:\n"
            "Rate: 10 % a year (effective yearly rate 10 %)\n"
            "Rate: 20 % a year (effective yearly rate 20 %)\n"
            "Paid in: -360 yen (the principal and 2 deposits of -230 yen)\n"
            "Interest: -2 yen\n");
}

TEST(PlanCommand, WordsForASaver) {
  struct Case {
    Args args;
    std::string out;
  };
  const Case cases[] = {
      // 1,000,000 at 5 % for 10 years: 1.05^10 = 1.62889462677744.
      {{"final", "--principal", "1,000,000", "--rate", "5%", "--years", "10"},
       "Final amount: 1,628,895 yen\nPaid in: 1,000,000 yen\nInterest: 628,895 yen\n"},
      // 1 % a month: 12.68250301 % a year.
      {{"final", "--principal", "100円", "--rate", "12", "--years", "1", "--monthly"},
       "Final amount: 113 yen\nPaid in: 100 yen\nInterest: 13 yen\n"},
      {{"rate", "--principal", "100", "--years", "1", "--monthly", "--final", "112.68250301319698"},
       "Rate: 12 % a year (effective yearly rate 12.68250301 %)\nPaid in: 100 yen\n"
       "Interest: 13 yen\n"},
      {{"principal", "--rate", "10", "--years", "2", "--final", "1210"},
       "Principal: 1,000 yen\nPaid in: 1,000 yen\nInterest: 210 yen\n"},
      // The deposit named by its period; the totals count the deposits.
      // 100·(1.1² + 1.1 + 1) = 331.
      {{"deposit", "--rate", "10", "--years", "3", "--final", "331"},
       "Deposit each year: 100 yen\nPaid in: 300 yen (3 deposits of 100 yen)\n"
       "Interest: 31 yen\n"},
      {{"deposit", "--rate", "0", "--years", "1", "--monthly", "--final", "12000"},
       "Deposit each month: 1,000 yen\nPaid in: 12,000 yen (12 deposits of 1,000 yen)\n"
       "Interest: 0 yen\n"},
      {{"deposit", "--rate", "0", "--years", "1", "--half-year", "--final", "1000"},
       "Deposit each half-year: 500 yen\nPaid in: 1,000 yen (2 deposits of 500 yen)\n"
       "Interest: 0 yen\n"},
      {{"deposit", "--principal", "200", "--rate", "0", "--years", "1", "--per-year", "52",
        "--final", "5400"},
       "Deposit 52 times a year: 100 yen\n"
       "Paid in: 5,400 yen (the principal and 52 deposits of 100 yen)\nInterest: 0 yen\n"},
      // A penny a second for a year without interest: 315,360 yen.
      {{"final", "--deposit", "0.01", "--per-year", "31,536,000", "--rate", "0", "--years", "1"},
       "Final amount: 315,360 yen\nPaid in: 315,360 yen (31,536,000 deposits of 0.01 yen)\n"
       "Interest: 0 yen\n"},
      // 1,000/3 a year: the deposit shown to the yen, counted to the sen.
      {{"deposit", "--rate", "0", "--years", "3", "--final", "1000"},
       "Deposit each year: 333 yen\nPaid in: 1,000 yen (3 deposits of 333.33 yen)\n"
       "Interest: 0 yen\n"},
      // The years answer: the time of the whole periods needed, the exact
      // time beside it, and the totals of those periods. 1,000 a month
      // without interest to 10,240: 10.24 months, so 11 deposits.
      {{"years", "--deposit", "1000", "--rate", "0", "--monthly", "--final", "10240"},
       "Time needed: 11 months (11 periods)\nExact time: 0.8533333333 years\n"
       "Paid in: 11,000 yen (11 deposits of 1,000 yen)\nBalance then: 11,000 yen\n"
       "Interest: 0 yen\n"},
      // 11.97 months: the 12th deposit reaches it, a year.
      {{"years", "--deposit", "1000", "--rate", "0", "--monthly", "--final", "11970"},
       "Time needed: 1 year (12 periods)\nExact time: 0.9975 years\n"
       "Paid in: 12,000 yen (12 deposits of 1,000 yen)\nBalance then: 12,000 yen\n"
       "Interest: 0 yen\n"},
      // 10.5 half-years: 11 of them, 5 years and 6 months.
      {{"years", "--deposit", "100", "--rate", "0", "--half-year", "--final", "1050"},
       "Time needed: 5 years and 6 months (11 periods)\nExact time: 5.25 years\n"
       "Paid in: 1,100 yen (11 deposits of 100 yen)\nBalance then: 1,100 yen\n"
       "Interest: 0 yen\n"},
      // A week is no whole number of months: 11/52 and 10.24/52 years.
      {{"years", "--deposit", "1000", "--rate", "0", "--per-year", "52", "--final", "10240"},
       "Time needed: 0.2115384615 years (11 periods)\nExact time: 0.1969230769 years\n"
       "Paid in: 11,000 yen (11 deposits of 1,000 yen)\nBalance then: 11,000 yen\n"
       "Interest: 0 yen\n"},
      // 1.1^3 = 1.331: three years exactly, not four, and no second line.
      {{"years", "--principal", "1000", "--rate", "10", "--final", "1331"},
       "Time needed: 3 years (3 periods)\nPaid in: 1,000 yen\nBalance then: 1,331 yen\n"
       "Interest: 331 yen\n"},
      // ln 2 / ln 1.05 = 14.2067 years: 15 years, 1.05^15 = 2.0789281794.
      {{"years", "--principal", "1000", "--rate", "5", "--final", "2000"},
       "Time needed: 15 years (15 periods)\nExact time: 14.20669908 years\nPaid in: 1,000 yen\n"
       "Balance then: 2,079 yen\nInterest: 1,079 yen\n"},
      // 30,000 a month and 1,000,000 at 0.5 % less 20.315 % tax: 4,997,157
      // after 129 months, 5,028,816 after 130 (mpmath, 40 digits); the
      // exact time 10.75748526 years.
      {{"years", "--principal", "1,000,000", "--deposit", "30000", "--monthly", "--rate", "0.5",
        "--tax", "20.315", "--final", "5,000,000"},
       "Time needed: 10 years and 10 months (130 periods)\nExact time: 10.75748526 years\n"
       "Paid in: 4,900,000 yen (the principal and 130 deposits of 30,000 yen)\n"
       "Balance then: 5,028,816 yen\nInterest: 128,816 yen\n"},
  };
  for (const Case& c : cases) {
    ProcessResult result = Plan(c.args);
    EXPECT_EQ(result.exit_code, 0) << c.args[0];
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
  }
}

TEST(PlanCommand, JapaneseUnderAJapaneseLocale) {
  ProcessOptions japanese;
  japanese.lang = "ja_JP.UTF-8";
  ProcessResult result =
      Plan({"final", "--deposit", "100", "--rate", "-50", "--years", "2", "--begin"}, japanese);
  EXPECT_EQ(result.out,
            "最終金額: 75 円\n払込総額: 200 円（積立 2 回、1 回 100 円）\n利息: -125 円\n");
  EXPECT_EQ(
      Plan({"years", "--deposit", "1000", "--rate", "0", "--monthly", "--final", "10240"}, japanese)
          .out,
      "必要な期間: 11 か月（11 期）\n正確な期間: 0.8533333333 年\n"
      "払込総額: 11,000 円（積立 11 回、1 回 1,000 円）\nそのときの残高: 11,000 円\n"
      "利息: 0 円\n");
  EXPECT_EQ(
      Plan({"deposit", "--rate", "0", "--years", "1", "--monthly", "--final", "12000"}, japanese)
          .out.substr(0, 30),
      "毎月の積立額: 1,000 円\n");
  ProcessResult refused = Plan({"final", "--rate", "5E-1", "--years", "1"}, japanese);
  EXPECT_EQ(refused.err, "savings: --rate: 年利をパーセントで（例: 0.5、-1.25、2%）\n");
  EXPECT_EQ(Plan({"final", "--json=1"}, japanese).err,
            "savings: --json: 値は付けられません\n" + kUsage);
  ProcessResult none = Plan({"rate", "--years", "3", "--final", "100"}, japanese);
  EXPECT_EQ(none.out, "この最終金額になる利率はありません。\n");
  // English under any other locale.
  ProcessOptions french;
  french.lang = "fr_FR.UTF-8";
  EXPECT_EQ(Plan({"rate", "--years", "3", "--final", "100"}, french).out,
            "No rate gives this final amount.\n");
}

// A catalogue of the test's own with one translation, compiled without
// msgfmt's checks (as a crafted one would be) into
// folder/language/LC_MESSAGES/savings.mo.
void WriteCatalogue(const std::string& folder, const std::string& language,
                    const std::string& msgid, const std::string& msgstr) {
  std::string messages = folder + "/" + language + "/LC_MESSAGES";
  std::filesystem::create_directories(messages);
  std::ofstream(folder + "/catalogue.po")
      << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgid \"" << msgid
      << "\"\nmsgstr \"" << msgstr << "\"\n";
  ASSERT_EQ(std::system(
                ("msgfmt -o '" + messages + "/savings.mo' '" + folder + "/catalogue.po'").c_str()),
            0);
}

// The catalogue comes from where the program keeps it and its texts are
// used as formats only where they read the English's arguments: a relative
// LANGUAGE (which gettext puts into the catalogue's path) is ignored, and a
// translation with other conversions than its English ("%n" among them)
// gives way to the English.
TEST(PlanCommand, ACataloguesTextsAreCheckedBeforeUse) {
  TempFolder temp("plan-catalogues");
  ProcessOptions japanese;
  japanese.lang = "ja_JP.UTF-8";
  japanese.locale_path = temp.File("locales");
  std::filesystem::create_directories(japanese.locale_path);
  ASSERT_TRUE(MakeLocale(japanese.locale_path, "UTF-8", "ja_JP", "ja_JP.UTF-8"));
  const Args plan{"final", "--principal", "1", "--rate", "1", "--years", "1"};
  const std::string japanese_answer = "最終金額: 1 円\n払込総額: 1 円\n利息: 0 円\n";

  // A catalogue elsewhere, named by a path from the real one's folder.
  WriteCatalogue(temp.File("elsewhere"), "x", "Final amount: %s yen", "ELSEWHERE %s");
  std::string catalogues = std::filesystem::path(SAVINGS_EXE).parent_path() / "locale";
  std::string relative =
      std::filesystem::relative(temp.File("elsewhere") + "/x", catalogues).string();
  ASSERT_NE(relative.find(".."), std::string::npos);
  for (const std::string& language : {relative, relative + ":ja", "ja:" + relative}) {
    SCOPED_TRACE(language);
    ::setenv("LANGUAGE", language.c_str(), 1);
    ProcessResult run = Plan(plan, japanese);
    ::unsetenv("LANGUAGE");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, japanese_answer);
  }

  // The program beside a catalogue of its own whose text reads more
  // arguments than its English.
  std::string exe = temp.File("bin/savings");
  std::filesystem::create_directories(temp.File("bin"));
  std::filesystem::copy_file(SAVINGS_EXE, exe);
  WriteCatalogue(temp.File("bin/locale"), "ja", "Final amount: %s yen", "最終 %s %s %s %n 円");
  Args argv{exe, "plan"};
  argv.insert(argv.end(), plan.begin(), plan.end());
  ProcessResult run = RunProcess(argv, japanese);
  EXPECT_EQ(run.exit_code, 0);
  // The English where the translation failed; the rest, untranslated by
  // this catalogue, English too.
  EXPECT_EQ(run.out, "Final amount: 1 yen\nPaid in: 1 yen\nInterest: 0 yen\n");
}

// What an input method types in full width: 30,000 a month for two years
// without interest is 720,000; at 10 % a year 1,000 is 1,100 after a year.
TEST(PlanCommand, FullWidthTextsAreTaken) {
  EXPECT_EQ(PlanJson({"final", "--deposit", "３００００", "--rate", "０％", "--years", "２",
                      "--per-year", "１２"})["result"]["value"],
            720000);
  EXPECT_EQ(PlanJson({"final", "--principal", "１，０００円", "--rate", "１０．０％", "--years",
                      "\xE3\x80\x80１"})["result"]["value"],
            1100);
  EXPECT_EQ(PlanJson({"deposit", "--principal", "－１，１００", "--rate", "１０", "--years", "１",
                      "--final", "＋０"})["result"]["value"],
            1210);
}

// Under --json a refused text is JSON on standard output too, in English
// whatever the locale, named as the batch names it; nothing on stderr.
TEST(PlanCommand, RefusedTextsUnderJsonAreJson) {
  ProcessOptions japanese;
  japanese.lang = "ja_JP.UTF-8";
  ProcessResult bad = Plan({"final", "--rate", "5E-1", "--years", "3", "--json"}, japanese);
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(bad.err, "");
  EXPECT_EQ(bad.out,
            "{\n"
            "  \"solve\": \"final\",\n"
            "  \"error\": \"bad_rate\",\n"
            "  \"field\": \"rate\",\n"
            "  \"message\": \"--rate: a yearly rate in percent, such as 0.5, -1.25 or 2%\"\n"
            "}\n");
  ProcessResult missing = Plan({"rate", "--years", "3", "--json"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(nlohmann::json::parse(missing.out),
            nlohmann::json({{"solve", "rate"},
                            {"error", "missing_final"},
                            {"field", "final"},
                            {"message", "--final: needed to solve for rate"}}));
  ProcessResult range = Plan({"final", "--rate", "5", "--years", "-1", "--json"});
  EXPECT_EQ(range.exit_code, 2);
  EXPECT_EQ(nlohmann::json::parse(range.out)["error"], "bad_years");
  // A command line it cannot read is no JSON: the line and the usage.
  ProcessResult usage = Plan({"final", "--bogus", "--json"});
  EXPECT_EQ(usage.exit_code, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_EQ(usage.err, "savings: --bogus: unknown option\n" + kUsage);
}

TEST(PlanCommand, RefusalsNameTheOptionInOneLine) {
  struct Case {
    Args args;
    std::string line;
  };
  const Case usage_errors[] = {
      {{"final", "--rate", "5", "--years", "1", "--final", "3"},
       "--final: is what is solved for; leave it out"},
      {{"final", "--rate", "5", "--years", "1", "--monthly", "--per-year", "4"},
       "give one of --per-year, --annual, --half-year, --monthly"},
      {{"final", "--rate", "5", "--years", "1", "--annual", "--half-year"},
       "give one of --per-year, --annual, --half-year, --monthly"},
      {{"final", "--per-year", "4", "--rate", "5", "--years", "1", "--monthly"},
       "give one of --per-year, --annual, --half-year, --monthly"},
      {{"final", "--rate", "5", "--years", "1", "--json", "--csv"},
       "give one of --json, --table, --csv"},
      {{"speed", "--rate", "5"},
       "speed: cannot be solved for: say final, principal, deposit, rate or years"},
      {{"tax", "--rate", "5"},
       "tax: cannot be solved for: say final, principal, deposit, rate or years"},
      {{}, "say what to solve for: final, principal, deposit, rate or years"},
      {{"final", "years"}, "years: unexpected argument"},
      {{"final", "--bogus"}, "--bogus: unknown option"},
      {{"deposit", "--foo", "1"}, "--foo: unknown option"},
      // An argument cannot send the terminal an escape sequence.
      {{"final", "\x1b[2J"}, "\\x1b[2J: unexpected argument"},
      {{"\x1b]0;title\a", "--rate", "5"},
       "\\x1b]0;title\\x07: cannot be solved for: say final, principal, deposit, rate or years"},
      {{"final", "-x"}, "-x: unknown option"},
      {{"final", "--rate"}, "--rate: needs a value"},
      // An option without a value given one names the option, not its value.
      {{"final", "--rate", "5", "--years", "1", "--json=1"}, "--json: takes no value"},
      {{"final", "--rate", "5", "--years", "1", "--table=x"}, "--table: takes no value"},
      {{"final", "--rate", "5", "--years", "1", "--help=yes"}, "--help: takes no value"},
      {{"final", "--rate", "5", "--rate", "6", "--years", "1"}, "--rate: given twice"},
      {{"--batch", "a.csv", "b.csv"}, "b.csv: unexpected argument"},
      {{"--batch", "--jobs", "0"}, "--jobs: a number of threads from 1 to 1024"},
      {{"--batch", "--jobs", "2x"}, "--jobs: a number of threads from 1 to 1024"},
      {{"final", "--rate", "5", "--years", "1", "--quiet"}, "--quiet: only with --batch"},
      {{"final", "--rate", "5", "--years", "1", "--jobs", "2"}, "--jobs: only with --batch"},
      {{"final", "--rate", "5", "--years", "1", "--output", "x.csv"},
       "--output: only with --batch"},
      {{"--batch", "--output", "a", "--output", "b"}, "--output: given twice"},
      {{"--batch", "--json"}, "--batch takes no other option: the CSV's columns give the rest"},
  };
  for (const Case& c : usage_errors) {
    ProcessResult result = Plan(c.args);
    EXPECT_EQ(result.exit_code, 2) << c.line;
    EXPECT_EQ(result.err, "savings: " + c.line + "\n" + kUsage);
    EXPECT_EQ(result.out, "");
  }
  const Case cases[] = {
      {{"final", "--rate", "5E-1", "--years", "3"},
       "--rate: a yearly rate in percent, such as 0.5, -1.25 or 2%"},
      {{"final", "--principal", "1,0000", "--rate", "1", "--years", "3"},
       "--principal: an amount in yen, such as 1000000, 1,000,000 or 1000000円"},
      {{"final", "--rate", "1", "--years", "10年"},
       "--years: a number of years, such as 10 or 10.5"},
      {{"final", "--rate", "5"}, "--years: needed to solve for final"},
      {{"rate", "--years", "5"}, "--final: needed to solve for rate"},
      {{"final", "--rate", "5", "--years", "-1"}, "--years: years cannot be negative"},
      {{"final", "--rate", "5", "--years", "1", "--tax", "101"},
       "--tax: the tax is a percentage from 0 to 100"},
      {{"final", "--rate", "-100", "--years", "1"},
       "--rate: the rate must stay above -100 percent a period"},
      {{"final", "--rate", "5", "--years", "1", "--per-year", "0"},
       "--per-year: a whole number of periods a year, such as 1, 2, 12 or 365"},
      {{"final", "--rate", "5", "--years", "1", "--per-year", "1.5"},
       "--per-year: a whole number of periods a year, such as 1, 2, 12 or 365"},
      {{"final", "--rate", "5", "--years", "200000", "--table"},
       "--table: a table has a row a year, 100,000 at most"},
  };
  for (const Case& c : cases) {
    ProcessResult result = Plan(c.args);
    EXPECT_EQ(result.exit_code, 2) << c.line;
    EXPECT_EQ(result.err, "savings: " + c.line + "\n");
    EXPECT_EQ(result.out, "");
  }
}

// The line a no-answer adds where the signs oppose, as spreadsheets' are.
const std::string kSigns =
    "Amounts you pay in are positive here, and so is a final amount you receive (a negative "
    "principal is a loan, a negative deposit a withdrawal).\n";

TEST(PlanCommand, NoAnswerIsASentenceAndExitOne) {
  struct Case {
    Args args;
    const char* error;
    std::string out;
    bool signs = false;  // out ends with kSigns
  };
  const Case cases[] = {
      {{"years", "--principal", "1000", "--rate", "0", "--final", "2000"},
       "stays_put",
       "The final amount is never reached: the balance stays at the principal (no interest and "
       "no deposits, or withdrawals that take just the interest).\n"},
      {{"years", "--principal", "1000", "--rate", "5", "--final", "500"},
       "below_start",
       "The final amount is below what you already have, and the balance only grows.\n"},
      {{"years", "--principal", "1000", "--deposit", "-100", "--rate", "5", "--final", "2000"},
       "above_falling",
       "The final amount is above what you have, and the balance only falls.\n" + kSigns,
       true},
      // At −50 % deposits of 100 tend to 100/0.5 = 200.
      {{"years", "--deposit", "100", "--rate", "-50", "--final", "300"},
       "beyond_limit",
       "The final amount is never reached: the balance only approaches a limit short of it.\n"
       "The balance approaches 200 yen.\n"},
      {{"rate", "--principal", "1000", "--years", "3", "--final", "-5"},
       "no_rate",
       "No rate gives this final amount.\n" + kSigns,
       true},
      // Paid out and received, as a spreadsheet's RATE is asked.
      {{"rate", "--principal", "-1000", "--years", "5", "--final", "2000"},
       "no_rate",
       "No rate gives this final amount.\n" + kSigns,
       true},
      // Signs alike, no rate all the same: 100·(1 + x + x²) > 100 for x =
      // 1 + rate > 0.
      {{"rate", "--deposit", "100", "--years", "3", "--final", "100"},
       "no_rate",
       "No rate gives this final amount.\n"},
      {{"rate", "--years", "3", "--final", "0"},
       "every_rate",
       "Every rate gives this final amount: there is no interest for the rate to change.\n"},
      {{"deposit", "--rate", "5", "--years", "0", "--final", "10"},
       "no_periods",
       "With no period at all, no deposit changes the final amount.\n"},
      {{"final", "--principal", "1", "--rate", "1000000", "--years", "100"},
       "out_of_range",
       "The answer is too large to hold.\n"},
  };
  for (const Case& c : cases) {
    ProcessResult text = Plan(c.args);
    EXPECT_EQ(text.exit_code, 1) << c.error;
    EXPECT_EQ(text.out, c.out);
    Args json_args = c.args;
    json_args.push_back("--json");
    ProcessResult json = Plan(json_args);
    EXPECT_EQ(json.exit_code, 1) << c.error;
    nlohmann::json object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object["error"], c.error);
    EXPECT_EQ(object["message"].get<std::string>() + "\n", c.out.substr(0, c.out.find('\n') + 1));
    EXPECT_FALSE(object.contains("result"));
    EXPECT_EQ(object.contains("hint"), c.signs) << c.error;
    if (c.signs) {
      EXPECT_EQ(object["hint"].get<std::string>() + "\n", kSigns);
    }
    EXPECT_EQ(object.contains("limit"), std::string(c.error) == "beyond_limit") << c.error;
  }
  // The limit's value, by hand: 100/0.5.
  EXPECT_EQ(PlanJson({"years", "--deposit", "100", "--rate", "-50", "--final", "300"})["limit"],
            200);
}

// The principal counts as paid in during the first year, hence 1,100 there and 100 in the next
// row. A part year gets its own row with a share of the deposit, here 50, and its interest is what
// remains: 1,538.1 − 1,420 − 50 = 68.1.
TEST(PlanCommand, YearTableAndCsv) {
  // 1,000 and 100 a year at 10 %: 1,200 after a year, 1,420 after two;
  // half a year more: 1,420·√1.1 + 100·(√1.1 − 1)/0.1 = 1,538.1.
  ProcessResult table = Plan({"final", "--principal", "1000", "--deposit", "100", "--rate", "10",
                              "--years", "2.5", "--table"});
  EXPECT_EQ(table.out,
            "Year  Paid in  Interest  Balance\n"
            "   1    1,100       100    1,200\n"
            "   2      100       120    1,420\n"
            " 2.5       50        68    1,538\n");
  ProcessResult csv = Plan({"final", "--deposit", "100", "--rate", "10", "--years", "2", "--csv"});
  // Deposits come at the end of the year, so the first one earns nothing until the second year:
  // 100 · 10 % = 10.
  EXPECT_EQ(csv.out, "year,paid_in,interest,balance\n1,100,0,100\n2,100,10,210\n");
  // The table of a solved quantity uses the solution: 3 years.
  ProcessResult years =
      Plan({"years", "--principal", "1000", "--rate", "10", "--final", "1331", "--csv"});
  // The header is 30 characters long with its line end.
  EXPECT_EQ(years.out.substr(0, 30), "year,paid_in,interest,balance\n");
  // One header and three rows, each ended by a newline; a solution taken as just over three years
  // would add a row.
  EXPECT_EQ(std::count(years.out.begin(), years.out.end(), '\n'), 4);
}

TEST(PlanCommand, HelpTellsThePlan) {
  ProcessResult help = Plan({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("usage: savings plan final|principal|deposit|rate|years"),
            std::string::npos);
  EXPECT_NE(help.out.find("--batch"), std::string::npos);
  ProcessResult all = RunProcess({SAVINGS_EXE, "--help"});
  // The general help must contain the plan help word for word, so the two can't drift apart.
  EXPECT_NE(all.out.find(help.out), std::string::npos);
}

}  // namespace
}  // namespace savings
