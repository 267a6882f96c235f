// The totals of an answer from the relation's Balance and Summarize.
#include "plan/plan_totals.h"

namespace savings::plan {

namespace {

// Marks an English text as a msgid of the catalogues.
constexpr const char* N_(const char* text) { return text; }

}  // namespace

Plan CarriedOut(Unknown solve, const Solution& solution) {
  Plan plan = solution.solved;
  // A failed solve has no period count to carry out, so its plan goes back as it stands.
  if (solve != Unknown::kYears || solution.failure) return plan;
  DoubleDouble whole = Summarize(plan).whole_periods;
  // Per_year 12 and 11 whole periods give 11/12 of a year, divided as double-doubles to keep the
  // digits a double would drop.
  plan.years = whole / DoubleDouble(static_cast<double>(plan.per_year));
  return plan;
}

AnswerTotals TotalsOf(Unknown solve, const Solution& solution) {
  const Plan& solved = solution.solved;
  Totals totals = Summarize(solved);
  AnswerTotals answer;
  if (solve != Unknown::kYears) {
    answer.deposits = totals.periods;
    answer.paid_in = totals.paid_in;
    answer.interest = totals.interest;
    // Not recomputed: the final amount, given or solved for, is itself the balance at the plan's
    // years.
    answer.balance = Nearest(solved.final_amount);
    return answer;
  }
  DoubleDouble whole = totals.whole_periods;
  DoubleDouble paid = solved.principal + solved.deposit * whole;
  DoubleDouble balance = Balance(solved, whole);
  answer.deposits = totals.whole_periods;
  answer.paid_in = Nearest(paid);
  answer.balance = Nearest(balance);
  // Subtracted before rounding, so the interest does not pick up the separate rounding errors of
  // balance and paid_in.
  answer.interest = Nearest(balance - paid);
  return answer;
}

const char* SignHint(Unknown solve, const Solution& solution) {
  if (!solution.failure || solve == Unknown::kFinal) return nullptr;
  const Plan& given = solution.solved;
  auto paid = [&](Field field, DoubleDouble amount) {
    // The unknown counts as 0, which matches neither sign test below.
    return field == FieldOf(solve) ? 0 : Sign(amount);
  };
  int principal = paid(Field::kPrincipal, given.principal);
  int deposit = paid(Field::kDeposit, given.deposit);
  int final_amount = Sign(given.final_amount);
  // One opposite sign is enough: principal 1000, deposit -50 and final amount 2000 set out_in.
  bool out_in = (principal < 0 || deposit < 0) && final_amount > 0;
  bool in_out = (principal > 0 || deposit > 0) && final_amount < 0;
  if (!out_in && !in_out) return nullptr;
  return N_(
      "Amounts you pay in are positive here, and so is a final amount you receive (a negative "
      "principal is a loan, a negative deposit a withdrawal).");
}

}  // namespace savings::plan
