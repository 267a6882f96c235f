// The four formulas of the calculation screens, each a fixed sequence of
// Single operations whose every intermediate is rounded before the next step
// uses it; Solve, which picks one by quantity; and the constants they and the
// result lines use. Arithmetic faults raise RunTimeError through the Single
// operations. No console is needed.
#pragma once

#include <bit>
#include <cstdint>

#include "calc/variables.h"

namespace savings {

// A constant that a float holds exactly.
constexpr Single Exact(float value) {
  return Single::FromBits(std::bit_cast<std::uint32_t>(value));
}

inline constexpr Single kOne = Exact(1.0f);
inline constexpr Single kMinusOne = Exact(-1.0f);
inline constexpr Single kTwo = Exact(2.0f);
inline constexpr Single kTwelve = Exact(12.0f);
inline constexpr Single kHundred = Exact(100.0f);
inline constexpr Single kHalf = Exact(0.5f);
// The Single nearest to 1/12, 0.0833333358; stored, so that no division
// decides its last bit.
inline constexpr Single kOneTwelfth = Single::FromBits(0x3DAAAAAB);

// FinalAmount = (1 + Rate/k)^(k·Years) · Principal, k = 1, 2 or 12.
void ComputeFinalAmount(Variables& vars, CompoundingPeriod period);
// Rate = (FinalAmount / Principal)^(c / Years) − 1 with c = 1, 1/2 or 1/12:
// the rate per compounding period.
void ComputeRate(Variables& vars, CompoundingPeriod period);
// Principal = FinalAmount / (1 + Rate/k)^(k·Years).
void ComputePrincipal(Variables& vars, CompoundingPeriod period);
// Years = ln(FinalAmount / Principal) / ln(1 + Rate/k), the logarithm taken
// times 12 for monthly compounding; the half-yearly screen leaves half-years.
void ComputeYears(Variables& vars, CompoundingPeriod period);

// The formula of the quantity `solve_for`: one of the four above, which
// stores its result in that quantity's variable.
void Solve(SolveFor solve_for, CompoundingPeriod period, Variables& vars);

}  // namespace savings
