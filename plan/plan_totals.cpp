// The totals of an answer from the relation's Balance and Summarize.
#include "plan/plan_totals.h"

namespace savings::plan {

Plan CarriedOut(Field solve, const Solution& solution) {
  Plan plan = solution.solved;
  if (solve != Field::kYears || solution.failure) return plan;
  DoubleDouble whole = Summarize(plan).whole_periods;
  plan.years = whole / static_cast<double>(plan.per_year);
  return plan;
}

AnswerTotals TotalsOf(Field solve, const Solution& solution) {
  const Plan& solved = solution.solved;
  Totals totals = Summarize(solved);
  AnswerTotals answer;
  if (solve != Field::kYears) {
    answer.deposits = totals.periods;
    answer.paid_in = totals.paid_in;
    answer.interest = totals.interest;
    answer.balance = Nearest(solved.final_amount);
    return answer;
  }
  DoubleDouble whole = totals.whole_periods;
  DoubleDouble paid = solved.principal + solved.deposit * whole;
  DoubleDouble balance = Balance(solved, whole);
  answer.deposits = Nearest(whole);
  answer.paid_in = Nearest(paid);
  answer.balance = Nearest(balance);
  answer.interest = Nearest(balance - paid);
  return answer;
}

}  // namespace savings::plan
