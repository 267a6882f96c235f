// The totals of an answer from the relation's Balance and Summarize.
#include "plan/plan_totals.h"

namespace savings::plan {

Plan CarriedOut(Field solve, const Solution& solution) {
  Plan plan = solution.solved;
  if (solve != Field::kYears || solution.failure) return plan;
  long double whole = Summarize(plan).whole_periods;
  plan.years = whole / static_cast<long double>(plan.per_year);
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
    answer.balance = static_cast<double>(solved.final_amount);
    return answer;
  }
  long double whole = totals.whole_periods;
  long double paid = solved.principal + solved.principal_residual + solved.deposit * whole;
  long double balance = Balance(solved, whole);
  answer.deposits = static_cast<double>(whole);
  answer.paid_in = static_cast<double>(paid);
  answer.balance = static_cast<double>(balance);
  answer.interest = static_cast<double>(balance - paid);
  return answer;
}

}  // namespace savings::plan
