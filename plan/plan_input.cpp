// Each field read by plan_read, then the plan checked as a whole.
#include "plan/plan_input.h"

#include "plan/plan_read.h"

namespace savings::plan {

std::variant<Plan, PlanInputError> ReadPlan(Unknown solve, const PlanTexts& texts) {
  Plan result;
  result.begin = texts.begin;
  struct Slot {
    Field field;
    DoubleDouble* value;
    bool required;
  };
  const Slot slots[] = {
      {Field::kFinal, &result.final_amount, true}, {Field::kPrincipal, &result.principal, false},
      {Field::kDeposit, &result.deposit, false},   {Field::kRate, &result.rate, true},
      {Field::kYears, &result.years, true},        {Field::kTax, &result.tax, false}};
  for (const Slot& slot : slots) {
    if (slot.field == FieldOf(solve)) continue;
    const std::optional<std::string_view>& text =
        texts.fields[static_cast<std::size_t>(slot.field)];
    if (!text) {
      if (slot.required) return PlanInputError{slot.field, true, nullptr};
      continue;
    }
    auto read = ReadExactNumber(*text, slot.field);
    if (const auto* refusal = std::get_if<TextRefusal>(&read))
      return PlanInputError{slot.field, false, refusal->hint};
    *slot.value = std::get<ExactNumber>(read).value;
    result.decimals[static_cast<std::size_t>(slot.field)] = std::get<ExactNumber>(read).decimal;
  }
  if (const auto& text = texts.fields[static_cast<std::size_t>(Field::kPerYear)]) {
    auto read = ReadPerYear(*text);
    if (const auto* refusal = std::get_if<TextRefusal>(&read))
      return PlanInputError{Field::kPerYear, false, refusal->hint};
    result.per_year = std::get<std::uint32_t>(read);
  }
  if (std::optional<Refusal> refusal = CheckPlan(result, solve))
    return PlanInputError{refusal->field, false, refusal->message};
  return result;
}

}  // namespace savings::plan
