// ResultRows: the values a result line shows, computed as Singles, and the
// pieces of each line joined into one Shift-JIS text.
#include "calc/result_text.h"

#include <cstddef>
#include <span>

#include "calc/formulas.h"
#include "calc/screen_table.h"
#include "console/number_format.h"
#include "console/shift_jis.h"

namespace savings {

namespace {

// The product is worked out on every call and nothing is cached, so an overflow raises at the
// moment a piece or result asks for its value.
Single ShownValue(const Variables& vars, Value value, CompoundingPeriod period) {
  // Indexed by CompoundingPeriod, so the factors must stay in the enum's order. A solved rate of 1
  // per half-year shows as 200, and 1 per month as 1200.
  static constexpr Single kYearlyFactor[] = {kHundred, Exact(200.0f), Exact(1200.0f)};
  switch (value) {
    case Value::kPrincipal: return vars.principal;
    case Value::kYears: return vars.years;
    case Value::kFinalAmount: return vars.final_amount;
    // For a typed rate, which the variable holds as a yearly fraction: 1200 typed on the monthly
    // screen is held as 12 and shows as 1200 again. Using the yearly factor here would multiply by
    // the months twice.
    case Value::kRatePercent: return vars.rate * kHundred;
    case Value::kYearlyRatePercent:
      return vars.rate * kYearlyFactor[static_cast<std::size_t>(period)];
    case Value::kYearsShown:
      return period == CompoundingPeriod::kHalfYear ? vars.years / kTwo : vars.years;
  }
  return vars.years;
}

std::string PieceText(const Variables& vars, const Piece& piece, CompoundingPeriod period) {
  switch (piece.kind) {
    case Piece::Kind::kText:
      // Words with a single text fills all three slots with it, so indexing by period works for
      // every text piece.
      return std::string(ProgramText(piece.text[static_cast<std::size_t>(period)].utf8));
    case Piece::Kind::kPicture:
      return PictureText(ShownValue(vars, piece.value, period), piece.picture);
    case Piece::Kind::kFree: return FreeFormatText(ShownValue(vars, piece.value, period));
  }
  return {};
}

}  // namespace

// Goes through the same ShownValue cases as the result lines, so the number returned cannot drift
// from the one a line prints.
Single ShownResult(SolveFor solve_for, CompoundingPeriod period, const Variables& vars) {
  switch (solve_for) {
    case SolveFor::kFinalAmount: return ShownValue(vars, Value::kFinalAmount, period);
    case SolveFor::kPrincipal: return ShownValue(vars, Value::kPrincipal, period);
    case SolveFor::kRate: return ShownValue(vars, Value::kYearlyRatePercent, period);
    case SolveFor::kYears: return ShownValue(vars, Value::kYearsShown, period);
  }
  return vars.years;
}

void ForEachResultPiece(SolveFor solve_for, CompoundingPeriod period, const Variables& vars,
                        const std::function<void(int row, int column)>& start_line,
                        const std::function<void(const ResultPiece&)>& put) {
  for (const ResultLine& line : ResultBlockOf(solve_for).Lines()) {
    start_line(line.row, line.column);
    std::span<const Piece> pieces = line.Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // The text is built before `put` is entered, so a value that raises never reaches the
      // callback half made. Comparing i + 1 with the size also avoids subtracting from an unsigned
      // zero.
      put(ResultPiece{i + 1 == pieces.size(), PieceText(vars, pieces[i], period)});
    }
  }
}

// An error partway through unwinds past `rows`, so the caller gets the whole block or none of it.
std::vector<ResultRow> ResultRows(SolveFor solve_for, CompoundingPeriod period,
                                  const Variables& vars) {
  std::vector<ResultRow> rows;
  ForEachResultPiece(
      solve_for, period, vars,
      [&rows](int row, int column) {
        // The row is added with empty text before its pieces arrive, which is what makes
        // rows.back() valid in the other callback.
        rows.push_back(ResultRow{row, column, {}});
      },
      [&rows](const ResultPiece& piece) { rows.back().sjis += piece.sjis; });
  return rows;
}

}  // namespace savings
