// One test that ties `savings calc` to the screens: for many entries on all
// twelve screens, the executable's lines equal the result rows that the
// scripted program shows for the same typed texts, and where the screen
// ends in an error report, calc prints that same report.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/shift_jis.h"
#include "program/testing/program_session.h"
#include "testing/run_process.h"

namespace savings {
namespace {

struct Position {
  int row, column;
};

struct Screen {
  const char* what;
  std::array<const char*, 3> fields;  // the options in the order the screen asks them
  std::vector<Position> lines;        // where the result block writes each line
};

const Screen kScreens[] = {
    {"final", {"--principal", "--rate", "--years"}, {{11, 31}, {13, 31}, {15, 31}, {17, 29}}},
    {"rate", {"--principal", "--years", "--final"}, {{12, 26}, {14, 23}, {17, 25}}},
    {"principal", {"--rate", "--years", "--final"}, {{12, 31}, {14, 23}, {17, 26}}},
    {"years", {"--principal", "--rate", "--final"}, {{11, 31}, {13, 31}, {15, 29}, {17, 28}}},
};
const char* const kPeriods[] = {"--annual", "--half-year", "--monthly"};

// Texts a user might type, some of them ending in an error on the screen.
const std::vector<std::string> kAmounts{"1000", "1",      "123456",  "99999999", "5E5",
                                        "2.5",  "1000円", "7777.77", "3E9",      "12345678901",
                                        " 42 ", "1E-40",  "8000"};
const std::vector<std::string> kRates{"5",   "3.3",  "12.5",    "100",  "1E-1",  "7E-3",
                                      "250", "1200", "9.99999", "5.5%", "1E-10", "2.75％"};
const std::vector<std::string> kYears{"1", "10", "2.5", "30", "5E-1", "100", "7.25", "1E3", "3年"};

const std::vector<std::string>& PoolOf(const std::string& option) {
  if (option == "--rate") return kRates;
  if (option == "--years") return kYears;
  return kAmounts;
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string ReportOf(const std::string& console_output_utf8) {
  std::string text = console_output_utf8.rfind("\r\n", 0) == 0 ? console_output_utf8.substr(2)
                                                               : console_output_utf8;
  std::erase(text, '\r');
  return text;
}

TEST(CalcAndScreens, SameLinesForTheSameTypedTexts) {
  std::uint32_t seed = 12345;
  auto next = [&](std::size_t n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::size_t>((seed >> 8) % n);
  };
  int results = 0, errors = 0;
  for (std::size_t period = 0; period < 3; ++period) {
    for (std::size_t what = 0; what < 4; ++what) {
      const Screen& screen = kScreens[what];
      for (int run = 0; run < 16; ++run) {
        std::vector<std::string> args{SAVINGS_EXE, "calc", screen.what, kPeriods[period]};
        std::string keys{static_cast<char>('1' + period), static_cast<char>('1' + what)};
        for (const char* option : screen.fields) {
          const std::vector<std::string>& pool = PoolOf(option);
          const std::string& text = pool[next(pool.size())];
          args.insert(args.end(), {option, text});
          keys += Utf8ToSjis(text) + "\r";
        }
        std::string name = args[2] + " " + args[3] + " " + args[5] + " " + args[7] + " " + args[9];
        SCOPED_TRACE(name);
        ProgramSession session(keys);
        session.platform.set_output_is_console(false);  // a report without the closing prompt
        session.Run();
        ProcessResult calc = RunProcess(args);
        std::string report = ReportOf(SjisToUtf8(session.platform.console_output()));
        if (!report.empty()) {
          ++errors;
          EXPECT_EQ(calc.exit_code, 1);
          // The report, and at most the command line's one line on its cause.
          EXPECT_EQ(calc.err.substr(0, report.size()), report);
          std::string rest = calc.err.substr(std::min(report.size(), calc.err.size()));
          if (!rest.empty()) {
            EXPECT_EQ(rest.rfind("savings: ", 0), 0u) << rest;
            EXPECT_EQ(rest.find('\n'), rest.size() - 1) << rest;
          }
          continue;
        }
        ++results;
        std::string shown;
        for (const Position& at : screen.lines) {
          EXPECT_EQ(Trimmed(session.Row(at.row, 1, at.column - 1)), "") << "row " << at.row;
          shown += Trimmed(session.Row(at.row, at.column)) + "\n";
        }
        EXPECT_EQ(calc.exit_code, 0) << calc.err;
        EXPECT_EQ(calc.out, shown);
      }
    }
  }
  // Both kinds of end were met, so neither comparison was left untried.
  EXPECT_GT(results, 100);
  EXPECT_GT(errors, 10);
}

}  // namespace
}  // namespace savings
