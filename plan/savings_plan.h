// Savings plans: a principal paid in once, a deposit paid in every period
// (at its start or its end), interest compounded every period, and the
// final amount after a number of years; any one of final amount, principal,
// deposit, rate and years solved from the other four:
//
//   final = principal·(1+i)^n + deposit·(1+i·b)·((1+i)^n − 1)/i
//   (i = 0: principal + deposit·n)
//
// with i = rate·(1 − tax)/per_year, n = years·per_year and b = 1 for deposits
// at the start of each period. Whole and fractional periods use the same
// formula. Amounts are what the saver pays in: a negative deposit is a
// withdrawal, a negative principal a loan, a negative final amount a debt.
//
// Pure arithmetic in double-double numbers (double_double.h: the same bits
// on every target), log1p/expm1 forms; every answer is the double nearest
// the exact answer of the plan as given. Nothing of the screens' Single
// numbers, no text but the English sentences of the
// failures (msgids of the command line's message catalogue). The texts a
// user types are read in plan_read.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "plan/double_double.h"

namespace savings::plan {

// The quantities of a plan; the first five can be solved for.
enum class Field {
  kFinal,
  kPrincipal,
  kDeposit,
  kRate,
  kYears,
  kPerYear,
  kTax,
};

// The field's name as the command line's options and the batch's columns
// spell it: "final", "principal", "deposit", "rate", "years", "per_year",
// "tax".
const char* FieldName(Field field);
std::optional<Field> FieldOfName(std::string_view name);

// What a plan can be solved for: the first five fields, and nothing else.
// The one rule of what is solvable; the callers take it from a name or a
// field here rather than each refusing per_year and tax its own way.
enum class Unknown {
  kFinal = static_cast<int>(Field::kFinal),
  kPrincipal = static_cast<int>(Field::kPrincipal),
  kDeposit = static_cast<int>(Field::kDeposit),
  kRate = static_cast<int>(Field::kRate),
  kYears = static_cast<int>(Field::kYears),
};
constexpr Field FieldOf(Unknown unknown) { return static_cast<Field>(unknown); }
inline const char* FieldName(Unknown unknown) { return FieldName(FieldOf(unknown)); }
std::optional<Unknown> UnknownOf(Field field);
// "final", "principal", "deposit", "rate" or "years"; nothing else.
std::optional<Unknown> UnknownOfName(std::string_view name);

// A decimal text's value exactly: ±(high·10^low_digits + low)·10^exponent,
// up to 38 significant digits. `known` is false where no reader gave one;
// then the field's double-double is its exact value.
struct ExactDecimal {
  std::uint64_t high = 0, low = 0;
  std::int32_t exponent = 0;
  std::uint8_t low_digits = 0;
  bool negative = false;
  bool known = false;
};

// A plan as given. Amounts in yen, rate and tax in percent, years in years.
// A double-double holds a decimal text of up to 19 digits to within 2^-104
// of itself, so that a target close to the principal keeps its difference,
// and the double nearest the text is its hi. The field being solved is
// ignored.
struct Plan {
  DoubleDouble final_amount = 0.0;
  DoubleDouble principal = 0.0;
  DoubleDouble deposit = 0.0;
  DoubleDouble rate = 0.0;  // percent a year, before tax
  DoubleDouble years = 0.0;
  std::uint32_t per_year = 1;  // periods (and deposits) a year, at least 1
  bool begin = false;          // deposits at the start of each period
  DoubleDouble tax = 0.0;      // percent of each interest payment withheld, 0 to 100
  // The texts the fields were read from, by Field (per_year's unused): where
  // the terms of an answer cancel, the 2^-104 by which a double-double
  // misses a text decides the last bits, and the answer is taken again from
  // these (wide_answer.h).
  std::array<ExactDecimal, 7> decimals{};
};

// Why a plan given cannot be solved at all: one field out of range.
struct Refusal {
  Field field;
  const char* message;  // English, a msgid; names no option
};

// The first field of `plan` (other than `solve`) that is out of range:
// years below 0, per_year 0, tax outside 0 to 100, a rate at or below
// -100 % a period, a value that is not finite.
std::optional<Refusal> CheckPlan(const Plan& plan, Unknown solve);

// Why there is no answer. Each has one sentence, FailureText.
enum class Failure {
  kStaysPut,      // years: no interest and no deposits, or both cancel
  kBelowStart,    // years: the target is below what is there, and the balance only grows
  kAboveFalling,  // years: the target is above what is there, and the balance only falls
  kBeyondLimit,   // years: the balance tends to a limit short of the target
  kNoRate,        // rate: no rate above -100 % a period gives the final amount
  kEveryRate,     // rate: every rate gives it (no period, or nothing for interest to act on)
  kNoPeriods,     // deposit: with no period, no deposit changes anything
  kOutOfRange,    // the answer is beyond the range of a double
};

// The sentence of a failure, English (a msgid).
const char* FailureText(Failure failure);

// A failure's name in JSON and batch output: "stays_put", "below_start",
// "above_falling", "beyond_limit", "no_rate", "every_rate", "no_periods",
// "out_of_range".
const char* FailureName(Failure failure);

// The result of a solve.
struct Solution {
  std::optional<Failure> failure;
  // The solved quantity in its field's units (yen, percent a year, years):
  // the double nearest the exact answer. For a rate with two roots the one
  // nearest to zero.
  double value = 0;
  // A rate solve: every rate that gives the final amount, ascending (one or
  // two).
  std::vector<double> rates;
  // kBeyondLimit: the balance it tends to.
  double limit = 0;
  // The plan with the solved field set to `value`, for Summarize and
  // Table.
  Plan solved;
};

// Solves `plan` for `solve`. `plan` must
// pass CheckPlan. Never loops without bound; never returns a NaN.
Solution Solve(const Plan& plan, Unknown solve);

// What a solved plan adds up to.
struct Totals {
  double paid_in = 0;   // principal + deposit·n
  double interest = 0;  // final − paid_in
  double periods = 0;   // n = years·per_year
  // The periods the target needs, whole: the least whole n at which the
  // balance has reached the final amount (n itself when it is whole).
  double whole_periods = 0;
  double effective_rate = 0;  // percent a year after tax, compounded: (1+i)^per_year − 1
  double period_rate = 0;     // percent a period after tax: i
};
Totals Summarize(const Plan& solved);

// One year of a solved plan: the periods from year−1 to `year` (the last
// row ends at the plan's years, a fraction of a year when it is one).
struct YearRow {
  double year = 0;      // the end of the row, in years
  double paid_in = 0;   // the principal (first row) and the deposits of the row
  double interest = 0;  // what interest added in the row
  double balance = 0;   // at the row's end
};
// The rows of a solved plan, one a year; none when years is 0.
std::vector<YearRow> Table(const Plan& solved);
// The number of rows Table returns, without building them.
std::uint64_t TableRows(const Plan& solved);

// The balance after `periods` periods (whole or not) of `plan`'s principal,
// deposit, rate, per_year, begin and tax: the relation's right side.
DoubleDouble Balance(const Plan& plan, DoubleDouble periods);

}  // namespace savings::plan
