// The names of the plan's fields and failures, as options, columns and
// JSON spell them.
#include <array>
#include <cstddef>
#include <string_view>

#include "plan/savings_plan.h"

namespace savings::plan {

namespace {

// Views of literals, so that a name is compared without its length taken
// again for every comparison (the batch names the unknown on every row).
constexpr std::array<std::string_view, 7> kFieldNames = {"final", "principal", "deposit", "rate",
                                                         "years", "per_year",  "tax"};

}  // namespace

const char* FieldName(Field field) { return kFieldNames[static_cast<std::size_t>(field)].data(); }

std::optional<Field> FieldOfName(std::string_view name) {
  for (std::size_t i = 0; i < kFieldNames.size(); ++i)
    if (name == kFieldNames[i]) return static_cast<Field>(i);
  return std::nullopt;
}

std::optional<Unknown> UnknownOf(Field field) {
  switch (field) {
    case Field::kFinal:
    case Field::kPrincipal:
    case Field::kDeposit:
    case Field::kRate:
    case Field::kYears: return static_cast<Unknown>(field);
    case Field::kPerYear:
    case Field::kTax: break;
  }
  return std::nullopt;
}

std::optional<Unknown> UnknownOfName(std::string_view name) {
  std::optional<Field> field = FieldOfName(name);
  return field ? UnknownOf(*field) : std::nullopt;
}

const char* FailureName(Failure failure) {
  switch (failure) {
    case Failure::kStaysPut: return "stays_put";
    case Failure::kBelowStart: return "below_start";
    case Failure::kAboveFalling: return "above_falling";
    case Failure::kBeyondLimit: return "beyond_limit";
    case Failure::kNoRate: return "no_rate";
    case Failure::kEveryRate: return "every_rate";
    case Failure::kNoPeriods: return "no_periods";
    case Failure::kOutOfRange: return "out_of_range";
  }
  return "";
}

}  // namespace savings::plan
