// The routine behind all twelve calculation screens: the frame and titles,
// EntryField, the formula of the quantity and the result block, each driven
// by the tables of screen_table.h.
#include "calc/calc_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "calc/formulas.h"
#include "calc/screen_table.h"
#include "console/line_editor.h"
#include "console/number_format.h"
#include "console/parse_number.h"
#include "console/shift_jis.h"

namespace savings {

namespace {

const std::string kBlankRow(80, ' ');

// The Shift-JIS form of a table text, converted on its first use.
std::string_view Sjis(const Text& text) { return ProgramText(text.utf8); }

// ---- Frame and title -----------------------------------------------------

void DrawFrameAndTitle(Console& console, const ScreenLayout& screen) {
  console.ClearScreen();
  console.DrawBox(100, 300, 539, 15, 3);
  console.DrawBox(98, 302, 541, 13, 6);
  console.DrawLine(100, 75, 539, 75, 6);
  console.DrawLine(100, 73, 539, 73, 3);
  console.MoveCursor(3, 25);
  console.PutText(Sjis(kFirstTitles[static_cast<std::size_t>(screen.period)]), Ending::kNewline);
  console.MoveCursor(4, 25);
  console.PutText(Sjis(screen.second_title), Ending::kNewline);
}

// ---- EntryField ----------------------------------------------------------

struct Rule {
  int y;
  int color;
};

// The rules under rows 6, 7 and 8; row 8 closes the fields with a double rule.
constexpr std::array<std::array<Rule, 2>, 3> kFieldRules{{
    {{{95, 5}, {0, 0}}},
    {{{112, 5}, {0, 0}}},
    {{{131, 3}, {133, 6}}},
}};

void DrawField(Console& console, int row, const Text& label, const FieldKindLayout& kind) {
  for (const Rule& rule : kFieldRules[static_cast<std::size_t>(row - 6)]) {
    if (rule.y != 0) console.DrawLine(100, rule.y, 539, rule.y, rule.color);
  }
  console.MoveCursor(row, 1);
  console.PutText(kBlankRow, Ending::kNewline);
  console.MoveCursor(row, 20);
  console.PutText(Sjis(label), Ending::kNewline);
  for (int below = row + 1; below <= row + 3; ++below) {
    console.MoveCursor(below, 1);
    console.PutText(kBlankRow, Ending::kNewline);
  }
  console.MoveCursor(row, 63);
  console.PutText(Sjis(kind.unit), Ending::kNewline);
}

// Only a text that begins with a digit 1 to 9 is taken: no sign, no point,
// no leading zero, no full-width digit.
bool IsAccepted(std::string_view text) {
  return !text.empty() && text.front() >= '1' && text.front() <= '9';
}

void Echo(Console& console, int row, const FieldKindLayout& kind, int blank, Single value) {
  console.MoveCursor(row, kind.column);
  console.PutText(std::string(static_cast<std::size_t>(blank), ' '), Ending::kNewline);
  console.MoveCursor(row, kind.column);
  if (kind.picture != nullptr) {
    PutPicture(console, value, kind.picture, Ending::kNewline);
  } else {
    // The zone step from column 50 lands on column 57.
    console.PutText("", Ending::kNextZone);
    PutNumber(console, value, Ending::kNewline);
  }
}

// Asks at `row` until an entry is accepted, stores it and echoes it.
void EntryField(Program& program, int row, const Field& field, int rate_blank) {
  Console& console = program.console;
  const FieldKindLayout& kind = kFieldKinds[static_cast<std::size_t>(field.kind)];
  std::string& text = program.vars.*kind.text;
  do {
    DrawField(console, row, field.label, kind);
    console.MoveCursor(row, kind.column);
    text = ReadLine(console);
  } while (!IsAccepted(text));
  Single& value = program.vars.*kind.value;
  value = RoundToSingle(ParseNumber(text));
  bool is_rate = field.kind == FieldKind::kRate;
  Echo(console, row, kind, is_rate ? rate_blank : kind.blank, value);
  if (is_rate) value = value / kHundred;  // typed in percent, held as a fraction
}

// ---- Result block --------------------------------------------------------

Single ShownValue(const Variables& vars, Value value, CompoundingPeriod period) {
  static constexpr Single kYearlyFactor[] = {kHundred, Exact(200.0f), Exact(1200.0f)};
  switch (value) {
    case Value::kPrincipal: return vars.principal;
    case Value::kYears: return vars.years;
    case Value::kFinalAmount: return vars.final_amount;
    case Value::kRatePercent: return vars.rate * kHundred;
    case Value::kYearlyRatePercent:
      return vars.rate * kYearlyFactor[static_cast<std::size_t>(period)];
    case Value::kYearsShown:
      return period == CompoundingPeriod::kHalfYear ? vars.years / kTwo : vars.years;
  }
  return vars.years;
}

void PutPiece(Program& program, const Piece& piece, CompoundingPeriod period, Ending ending) {
  Console& console = program.console;
  auto index = static_cast<std::size_t>(period);
  switch (piece.kind) {
    case Piece::Kind::kText: console.PutText(Sjis(piece.text[index]), ending); return;
    case Piece::Kind::kPicture:
      PutPicture(console, ShownValue(program.vars, piece.value, period), piece.picture, ending);
      return;
    case Piece::Kind::kFree:
      PutNumber(console, ShownValue(program.vars, piece.value, period), ending);
      return;
  }
}

void ShowResult(Program& program, const ResultBlock& block, CompoundingPeriod period) {
  Console& console = program.console;
  for (const ResultLine& line : block.Lines()) {
    console.MoveCursor(line.row, line.column);
    std::span<const Piece> pieces = line.Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      PutPiece(program, pieces[i], period,
               i + 1 < pieces.size() ? Ending::kNone : Ending::kNewline);
    }
  }
  for (int y : block.rules) console.DrawLine(150, y, 500, y, 5);
}

// By SolveFor.
constexpr std::array<void (*)(Variables&, CompoundingPeriod), 4> kFormulas{
    ComputeFinalAmount, ComputeRate, ComputePrincipal, ComputeYears};

}  // namespace

void CalcScreen(Program& program, CompoundingPeriod period, SolveFor solve_for) {
  const ScreenLayout& screen = ScreenOf(period, solve_for);
  DrawFrameAndTitle(program.console, screen);
  for (std::size_t i = 0; i < screen.fields.size(); ++i) {
    EntryField(program, 6 + static_cast<int>(i), screen.fields[i], screen.rate_blank);
  }
  kFormulas[static_cast<std::size_t>(solve_for)](program.vars, period);
  ShowResult(program, ResultBlockOf(solve_for), period);
}

}  // namespace savings
