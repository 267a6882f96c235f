// The quantities a calculation works on: the compounding period, the quantity
// solved for, the field kinds and the program's global variables. Plain data
// with no console, so the formulas and the entry rule run without a screen.
#pragma once

#include <string>

#include "console/single.h"

namespace savings {

enum class CompoundingPeriod { kAnnual, kHalfYear, kMonthly };
enum class SolveFor { kFinalAmount, kRate, kPrincipal, kYears };

// The four kinds of entry field, one per quantity.
enum class FieldKind { kPrincipal, kRate, kYears, kFinalAmount };

// The field of the quantity a screen computes: the one kind it does not ask.
constexpr FieldKind ComputedField(SolveFor solve_for) {
  switch (solve_for) {
    case SolveFor::kFinalAmount: return FieldKind::kFinalAmount;
    case SolveFor::kRate: return FieldKind::kRate;
    case SolveFor::kPrincipal: return FieldKind::kPrincipal;
    case SolveFor::kYears: break;
  }
  return FieldKind::kYears;
}

// The program's global variables: four quantities, the texts typed into the
// entry fields, and the key last read with its KeyHex text.
struct Variables {
  Single principal, rate, years, final_amount;
  std::string principal_text, rate_text, years_text, final_amount_text;
  std::string key, key_hex;
};

// Every numeric variable to 0, every text to empty.
inline void ResetVariables(Variables& vars) { vars = Variables{}; }

}  // namespace savings
