// The answer's lines and the table's cells through a translator that marks
// each text it is asked for, so that a word that bypasses it shows; values
// worked by hand (1,000 at 10 % a year: 1,100, 1,210, 1,331).
#include "plan/plan_answer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace savings::plan {
namespace {

// "‹english›", kept alive for as long as the test runs.
const char* Marked(const char* english) {
  static std::deque<std::string> texts;
  return texts.emplace_back("‹" + std::string(english) + "›").c_str();
}

Plan ThreeYearsAtTen() {
  Plan plan;
  plan.principal = 1000;
  plan.rate = 10;
  plan.years = 3;
  plan.final_amount = 1331;
  return plan;
}

TEST(PlanAnswer, EverySentenceThroughTheTranslator) {
  struct Case {
    const char* name;
    Unknown solve;
    Plan plan;
    std::vector<std::string> lines;
  };
  Plan below = ThreeYearsAtTen();
  below.final_amount = 500;
  Plan deposits = ThreeYearsAtTen();
  deposits.principal = 0;
  deposits.final_amount = 331;
  Plan loan = ThreeYearsAtTen();
  loan.principal = -1000;
  loan.final_amount = 2000;
  const Case cases[] = {
      {"final",
       Unknown::kFinal,
       ThreeYearsAtTen(),
       {"‹Final amount: 1,331 yen›", "‹Paid in: 1,000 yen›", "‹Interest: 331 yen›"}},
      {"principal",
       Unknown::kPrincipal,
       ThreeYearsAtTen(),
       {"‹Principal: 1,000 yen›", "‹Paid in: 1,000 yen›", "‹Interest: 331 yen›"}},
      {"years",
       Unknown::kYears,
       ThreeYearsAtTen(),
       {"‹Time needed: ‹3 years› (‹3 periods›)›", "‹Paid in: 1,000 yen›",
        "‹Balance then: 1,331 yen›", "‹Interest: 331 yen›"}},
      // 100·(1.1² + 1.1 + 1) = 331.
      {"deposit",
       Unknown::kDeposit,
       deposits,
       {"‹‹Deposit each year›: 100 yen›", "‹Paid in: 300 yen (3 deposits of 100 yen)›",
        "‹Interest: 31 yen›"}},
      {"opposite signs",
       Unknown::kRate,
       loan,
       {"‹No rate gives this final amount.›",
        "‹Amounts you pay in are positive here, and so is a final amount you receive (a "
        "negative principal is a loan, a negative deposit a withdrawal).›"}},
      {"no answer",
       Unknown::kYears,
       below,
       {"‹The final amount is below what you already have, and the balance only grows.›"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnswerLines(c.solve, Solve(c.plan, c.solve), Marked), c.lines) << c.name;
}

TEST(PlanAnswer, TableCellsHeadedThroughTheTranslator) {
  std::vector<TableRowCells> expected{{"‹Year›", "‹Paid in›", "‹Interest›", "‹Balance›"},
                                      {"1", "1,000", "100", "1,100"},
                                      {"2", "0", "110", "1,210"},
                                      {"3", "0", "121", "1,331"}};
  EXPECT_EQ(TableCells(Table(ThreeYearsAtTen()), Marked), expected);
}

TEST(PlanAnswer, TableLinesAlignWideHeadings) {
  // "年" is three bytes and two columns; each column is as wide as its
  // widest cell and the cells stand at its right.
  std::vector<TableRowCells> cells{{"年", "a", "b", "c"}, {"10", "1,000", "1", "22"}};
  std::vector<std::string> expected{"年      a  b   c", "10  1,000  1  22"};
  EXPECT_EQ(TableLines(cells), expected);
}

}  // namespace
}  // namespace savings::plan
