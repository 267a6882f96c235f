// Each field read by plan_read, then the plan checked as a whole.
#include "plan/plan_input.h"

#include "plan/plan_read.h"

namespace savings::plan {

std::optional<PlanInputError> ReadPlan(Unknown solve, const PlanTexts& texts, Plan& plan) {
  struct Slot {
    Field field;
    DoubleDouble Plan::*value;
    bool required;
  };
  // The order here decides which error is reported, since the first one ends the read: solving for
  // the rate with neither final nor years given reports final as missing.
  static constexpr Slot kSlots[] = {
      {Field::kFinal, &Plan::final_amount, true}, {Field::kPrincipal, &Plan::principal, false},
      {Field::kDeposit, &Plan::deposit, false},   {Field::kRate, &Plan::rate, true},
      {Field::kYears, &Plan::years, true},        {Field::kTax, &Plan::tax, false}};
  for (const Slot& slot : kSlots) {
    auto index = static_cast<std::size_t>(slot.field);
    DoubleDouble& value = plan.*slot.value;
    ExactDecimal& decimal = plan.decimals[index];
    const std::optional<std::string_view>& text = texts.fields[index];
    bool solved = slot.field == FieldOf(solve);
    // The solved field is tested first, so its text is skipped even when it is no number, and its
    // absence is no error even where the slot is required.
    if (solved || !text) {
      if (!solved && slot.required) return PlanInputError{slot.field, true, nullptr};
      // Value and decimal are cleared together; a reused plan would otherwise carry over the
      // digits of an earlier text.
      value = 0.0;
      decimal = ExactDecimal{};
      continue;
    }
    if (const char* hint = ReadExactNumber(*text, slot.field, value, decimal))
      return PlanInputError{slot.field, false, hint};
  }
  plan.decimals[static_cast<std::size_t>(Field::kPerYear)] = ExactDecimal{};
  plan.per_year = 1;
  if (const auto& text = texts.fields[static_cast<std::size_t>(Field::kPerYear)]) {
    auto read = ReadPerYear(*text);
    if (const auto* refusal = std::get_if<TextRefusal>(&read))
      return PlanInputError{Field::kPerYear, false, refusal->hint};
    plan.per_year = std::get<std::uint32_t>(read);
  }
  plan.begin = texts.begin;
  // Runs last because it looks at the whole plan, so every field must be written by now.
  if (std::optional<Refusal> refusal = CheckPlan(plan, solve))
    return PlanInputError{refusal->field, false, refusal->message};
  return std::nullopt;
}

std::variant<Plan, PlanInputError> ReadPlan(Unknown solve, const PlanTexts& texts) {
  std::variant<Plan, PlanInputError> read;
  // A default-built variant holds its first alternative, a Plan, so this get cannot throw.
  if (std::optional<PlanInputError> error = ReadPlan(solve, texts, std::get<Plan>(read)))
    read = *error;
  return read;
}

}  // namespace savings::plan
