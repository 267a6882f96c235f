// What a solved plan's totals count, for the answer in words, the JSON and
// the year table alike: the deposits a saver makes and the balance they
// reach. A years answer is carried out in whole periods: the balance reaches
// the final amount within the last of the periods needed, so its totals
// (and its table's last row) are those of the whole periods, not of the
// exact fraction. Any other answer keeps the plan's own years.
#pragma once

#include "plan/savings_plan.h"

namespace savings::plan {

// The plan as the saver carries it out: for a years solve, years set to the
// whole periods needed (per_year of them a year); otherwise the solved plan.
Plan CarriedOut(Unknown solve, const Solution& solution);

struct AnswerTotals {
  double deposits = 0;  // deposits counted: whole for a years solve, else years·per_year
  double paid_in = 0;   // principal + deposit·deposits
  double balance = 0;   // at the end of the periods counted
  double interest = 0;  // balance − paid_in
};
AnswerTotals TotalsOf(Unknown solve, const Solution& solution);

// Without an answer, where the principal or the deposit (of those given) is
// negative and the final amount positive, or the reverse, as spreadsheets'
// signs have it: the English sentence (a msgid) saying that amounts paid in
// are positive here. nullptr otherwise.
const char* SignHint(Unknown solve, const Solution& solution);

}  // namespace savings::plan
