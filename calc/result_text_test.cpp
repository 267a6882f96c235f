// ResultRows: the result lines as text, checked against literal rows for one
// worked case, against the rows each of the twelve calculation screens shows
// on the scripted platform for the same entries, and on a value whose
// arithmetic faults partway through the block.
#include "calc/result_text.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "calc/calc_screen.h"
#include "calc/entry_rule.h"
#include "calc/formulas.h"
#include "calc/screen_table.h"
#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "console/testing/number_outcome.h"

namespace savings {
namespace {

using enum CompoundingPeriod;
using enum SolveFor;

// What is typed into each kind of field, by FieldKind.
using Typed = std::array<std::string, 4>;

// The screen's three entries in its field order.
std::vector<std::string> EntriesOf(const ScreenLayout& screen, const Typed& typed) {
  std::vector<std::string> entries;
  for (const ScreenField& field : screen.fields)
    entries.push_back(typed[static_cast<std::size_t>(field.kind)]);
  return entries;
}

// The variables after a screen's three entries, taken through the entry
// rule, and its formula.
Variables Calculated(CompoundingPeriod period, SolveFor solve_for, const Typed& typed) {
  Variables vars;
  for (const ScreenField& field : ScreenOf(period, solve_for).fields) {
    auto kind = static_cast<std::size_t>(field.kind);
    vars.*kFieldKinds[kind].value = std::get<Entry>(EntryOfValue(typed[kind], field.kind)).stored;
  }
  Solve(solve_for, period, vars);
  return vars;
}

TEST(ResultRowsTest, AnnualFinalAmountRowsAreTheResultLines) {
  std::vector<ResultRow> rows = ResultRows(
      kFinalAmount, kAnnual, Calculated(kAnnual, kFinalAmount, {"1000", "100", "3", ""}));
  struct Expected {
    int row, column;
    std::string utf8;
  };
  const Expected expected[] = {
      {11, 31, "年利率   100  ％ で"},
      {13, 31, "元金       1,000円 を"},
      {15, 31, " 3   年預けると"},
      {17, 29, "      8,000円になります"},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].row, expected[i].row);
    EXPECT_EQ(rows[i].column, expected[i].column);
    EXPECT_EQ(rows[i].sjis, Utf8ToSjis(expected[i].utf8));
  }
}

// Each row at its column holds its text and nothing else; every other row of
// the result area is blank.
void ExpectScreenShows(const TextScreen& text, const std::vector<ResultRow>& rows) {
  std::set<int> written;
  for (const ResultRow& row : rows) {
    int width = static_cast<int>(row.sjis.size());
    EXPECT_EQ(TextAt(text, row.row, row.column, width), SjisToUtf8(row.sjis))
        << RowText(text, row.row);
    EXPECT_EQ(RowText(text, row.row, 1, row.column - 1), std::string(row.column - 1, ' '));
    EXPECT_EQ(RowText(text, row.row, row.column + width),
              std::string(81 - row.column - width, ' '));
    written.insert(row.row);
  }
  for (int row = 10; row <= 19; ++row) {
    if (!written.contains(row)) {
      EXPECT_EQ(RowText(text, row), std::string(80, ' ')) << row;
    }
  }
}

TEST(ResultRowsTest, TheScreenWritesExactlyTheseRows) {
  // Principal, rate in percent, years, final amount.
  const Typed typed_cases[] = {
      {"1000", "100", "3", "8000"},
      {"1000", "5", "14", "2000"},
      {"2000", "3.3", "7", "1000"},
      {"1500", "7.5", "10", "4096000"},
      {"1000000000", "100", "1", "2000000000"},
      {"1000", "2.5", "2.5", "32000"},
  };
  for (CompoundingPeriod period : {kAnnual, kHalfYear, kMonthly}) {
    for (SolveFor solve_for : {kFinalAmount, kRate, kPrincipal, kYears}) {
      for (const Typed& typed : typed_cases) {
        std::vector<std::string> entries = EntriesOf(ScreenOf(period, solve_for), typed);
        ScriptedPlatform platform;
        for (const std::string& entry : entries) platform.Type(entry + "\r");
        Console console(platform);
        ScreenContext context{console, {}};
        CalcScreen(context, period, solve_for);
        const TextScreen& text = console.text();
        SCOPED_TRACE(RowText(text, 4) + ": " + entries[0] + " / " + entries[1] + " / " +
                     entries[2]);
        ASSERT_EQ(platform.keys_left(), 0u);
        ExpectScreenShows(text,
                          ResultRows(solve_for, period, Calculated(period, solve_for, typed)));
      }
    }
  }
}

// Rate 1E37 per year shows as Rate times 100, beyond the largest Single: the
// two lines before row 17 are delivered, row 17 is started (the screen's
// cursor goes there) and then error 6 is raised before its first piece.
TEST(ResultRowsTest, AFaultingValueRaisesAfterTheLinesBeforeIt) {
  Variables vars = Calculated(kAnnual, kRate, {"1", "", "1", "1E37"});
  std::vector<int> started;
  std::vector<int> with_pieces;
  EXPECT_EQ(ErrorOf([&] {
              ForEachResultPiece(
                  kRate, kAnnual, vars, [&](int row, int) { started.push_back(row); },
                  [&](const ResultPiece&) {
                    if (with_pieces.empty() || with_pieces.back() != started.back())
                      with_pieces.push_back(started.back());
                  });
            }),
            "E6");
  EXPECT_EQ(started, (std::vector<int>{12, 14, 17}));
  EXPECT_EQ(with_pieces, (std::vector<int>{12, 14}));
  EXPECT_EQ(ErrorOf([&] { ResultRows(kRate, kAnnual, vars); }), "E6");
}

}  // namespace
}  // namespace savings
