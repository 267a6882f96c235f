// Calculate: the screen's steps on command-line entries, and the closed
// formula (calc/exact_value.h) beside them.
#include "cli/calculation.h"

#include <cmath>

#include "calc/exact_value.h"
#include "calc/result_text.h"
#include "calc/screen_table.h"
#include "console/number_format.h"

namespace savings {

namespace {

// Takes a request's entries one field at a time in the screen's order, stores each in the
// variables and runs the screen's formula on them. The result rows, the shown value and the
// optional table come from those variables, the binary64 value from the entries themselves. A
// refused entry returns at once; a RunTimeError is caught and returned with the field being read,
// if there was one.
std::size_t Index(FieldKind kind) { return static_cast<std::size_t>(kind); }

// Whole yen as the picture "##########," shows a positive amount: the value
// rounded half up. Exact in binary64, which holds every Single and its half.
double WholeYen(Single amount) { return std::floor(static_cast<double>(amount.value()) + 0.5); }

// Works on its own copy of the variables, so solving for one year leaves the caller's years and
// final amount as they were.
Single FinalAmountAfter(Variables vars, CompoundingPeriod period, Single years) {
  vars.years = years;
  Solve(SolveFor::kFinalAmount, period, vars);
  return vars.final_amount;
}

// Every whole year from 1 up to the years given, then the years given
// themselves when they are a fraction.
std::vector<FinalAmountRow> YearTable(const Variables& vars, CompoundingPeriod period) {
  std::vector<Single> years;
  auto whole = static_cast<int>(std::floor(vars.years.value()));
  for (int year = 1; year <= whole; ++year) years.push_back(RoundToSingle(year));
  // Years of 2.5 give the rows 1, 2 and 2.5; years of 0.5 give the single row 0.5, as the loop
  // above adds none.
  if (vars.years.value() != static_cast<float>(whole)) years.push_back(vars.years);
  std::vector<FinalAmountRow> rows;
  double before = WholeYen(vars.principal);
  for (Single year : years) {
    Single amount = FinalAmountAfter(vars, period, year);
    double shown = WholeYen(amount);
    rows.push_back({year, amount, std::string(TrimBlanks(PictureText(amount, kAmountPicture))),
                    shown - before});
    // The rounded amount carries over, so the gains add up to the last whole-yen amount less the
    // principal: 1000, then 1050 and 1102.5, give 50 and 53.
    before = shown;
  }
  return rows;
}

}  // namespace

CalcOutcome Calculate(const CalcRequest& request, TextEncoding encoding) {
  Calculation calc;
  std::optional<FieldKind> taking;
  try {
    for (const ScreenField& field : ScreenOf(request.period, request.what).fields) {
      taking = field.kind;
      std::size_t kind = Index(field.kind);
      std::variant<CommandEntry, EntryRefused> taken =
          EntryOfArgument(field.kind, *request.entries[kind], encoding);
      if (auto* refused = std::get_if<EntryRefused>(&taken)) return *refused;
      const CommandEntry& entry = calc.entries[kind].emplace(std::get<CommandEntry>(taken));
      calc.vars.*kFieldKinds[kind].value = entry.entry.stored;
      calc.vars.*kFieldKinds[kind].text = entry.value_sjis;
    }
    // From here on an error belongs to no field, so CalcFailure must not name the last one read.
    taking.reset();
    // Checked before solving, and before YearTable turns the years into an int and a row for each:
    // 10000 passes, 10000.5 is refused.
    if (request.table && calc.vars.years.value() > kMaxTableYears) {
      return EntryRefused{"--years " + *request.entries[Index(FieldKind::kYears)] +
                          ": --table lists at most " + std::to_string(kMaxTableYears) + " years"};
    }
    Solve(request.what, request.period, calc.vars);
    for (const ResultRow& row : ResultRows(request.what, request.period, calc.vars))
      calc.lines.emplace_back(TrimTrailingBlanks(row.sjis));
    calc.result = calc.vars.*kFieldKinds[Index(ComputedField(request.what))].value;
    calc.shown = ShownResult(request.what, request.period, calc.vars);
    // The computed field has no entry, so ExactValue gets 0.0 in its place.
    auto exact = [&](FieldKind kind) {
      return calc.entries[Index(kind)] ? calc.entries[Index(kind)]->entry.exact : 0.0;
    };
    calc.exact = ExactValue(request.what, request.period, exact(FieldKind::kPrincipal),
                            exact(FieldKind::kRate), exact(FieldKind::kYears),
                            exact(FieldKind::kFinalAmount));
    if (request.table) calc.table = YearTable(calc.vars, request.period);
  } catch (const RunTimeError& error) {
    return CalcFailure{error, taking};
  }
  return calc;
}

}  // namespace savings
