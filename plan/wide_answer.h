// A plan's answer evaluated wider than double-double, for the rare plan
// whose double-double answer lies too near the midpoint of two doubles for
// its error bound to tell which one is nearest (most often an answer left
// when large terms cancel). Taken from the exact values of the plan's texts
// (Plan::decimals), never from their double-doubles: in exact fractions
// where the relation is rational (no interest, or a whole number of
// periods), which also decides an answer of exactly 0; otherwise in binary
// floating point of 256 bits, then 2048, each result carried with a bound
// on its error. Software arithmetic (Boost.Multiprecision):
// the same bits on every target.
#pragma once

#include <optional>

#include "plan/savings_plan.h"

namespace savings::plan {

// The double nearest the exact answer of `plan` solved for `solve`
// (final, principal, deposit or years; never a rate), never −0; nothing
// where 2048 bits cannot tell (the answer within about 2^-2000 of a
// midpoint, or an exact midpoint or 0 outside the rational cases), where
// the exact answer is not a finite double, or where the plan has no such
// answer. The plan must pass CheckPlan.
std::optional<double> WideAnswer(const Plan& plan, Unknown solve);

}  // namespace savings::plan
