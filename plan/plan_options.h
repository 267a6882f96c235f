// How `savings plan`'s options are spelt: one spelling for the command line
// that takes them and for the page that writes the same plan as a command
// to copy.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "plan/plan_input.h"
#include "plan/savings_plan.h"

namespace savings::plan {

// A field's option without its "--", by Field: the field's name with "-"
// for "_" ("per-year").
inline constexpr std::array<const char*, 7> kFieldOptions = {
    "final", "principal", "deposit", "rate", "years", "per-year", "tax"};
constexpr const char* FieldOption(Field field) {
  return kFieldOptions[static_cast<std::size_t>(field)];
}

// "--" and FieldOption: "--per-year".
std::string OptionText(Field field);

// The options that stand for a number of periods a year, and the text of
// per_year each gives.
struct PeriodShorthand {
  const char* option;    // without its "--"
  const char* per_year;  // as if typed after --per-year
};
inline constexpr std::array<PeriodShorthand, 3> kPeriodShorthands = {
    {{"annual", "1"}, {"half-year", "2"}, {"monthly", "12"}}};

// `savings plan` with the options that `texts` give, for a POSIX shell: the
// fields in the form's order (principal, deposit, rate, years, final,
// periods, tax), the solved field's text left out, per_year "1" (the
// default) left out and 2 and 12 as --half-year and --monthly, --begin
// last; each text as itself where no shell gives its characters a meaning,
// else in single quotes.
std::string CommandLine(Unknown solve, const PlanTexts& texts);

}  // namespace savings::plan
