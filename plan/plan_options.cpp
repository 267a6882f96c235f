// The copied command reads back as the same plan: every text goes in as it
// was typed, quoted only where a shell would change it.
#include "plan/plan_options.h"

#include <string_view>

#include "plan/savings_plan.h"

namespace savings::plan {

namespace {

constexpr Field kFormFields[] = {Field::kPrincipal, Field::kDeposit, Field::kRate, Field::kYears,
                                 Field::kFinal,     Field::kPerYear, Field::kTax};

bool ShellNeedsNoQuote(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
         c == ',' || c == '-' || c == '+' || c == '%' || c == '_';
}

// An argument a POSIX shell reads as itself.
std::string ShellWord(std::string_view text) {
  bool plain = !text.empty();
  for (char c : text) plain = plain && ShellNeedsNoQuote(c);
  if (plain) return std::string(text);
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string OptionText(Field field) { return std::string("--") + FieldOption(field); }

std::string CommandLine(Unknown solve, const PlanTexts& texts) {
  std::string command = std::string("savings plan ") + FieldName(FieldOf(solve));
  for (Field field : kFormFields) {
    const auto& text = texts.fields[static_cast<std::size_t>(field)];
    if (field == FieldOf(solve) || !text) continue;
    if (field == Field::kPerYear) {
      if (*text == kPeriodShorthands[0].per_year) continue;
      bool shorthand = false;
      for (const PeriodShorthand& period : kPeriodShorthands) {
        if (*text != period.per_year) continue;
        command += std::string(" --") + period.option;
        shorthand = true;
      }
      if (shorthand) continue;
    }
    command += " " + OptionText(field) + " " + ShellWord(*text);
  }
  if (texts.begin) command += " --begin";
  return command;
}

}  // namespace savings::plan
