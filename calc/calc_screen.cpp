// The routine behind all twelve calculation screens: the frame and titles,
// EntryField, the formula of the quantity and the result block, each driven
// by the tables of screen_table.h. The entry rule, the formulas and the
// result lines' texts are calc's console-free pieces; this file draws them.
#include "calc/calc_screen.h"

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "calc/entry_rule.h"
#include "calc/formulas.h"
#include "calc/result_text.h"
#include "calc/screen_table.h"
#include "console/line_editor.h"
#include "console/number_output.h"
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

// Lines typed in the field until one is taken: a line of more than one value
// is asked for again below it, a value the 1-9 rule refuses in the field
// drawn anew.
TypedEntry TypedInField(Console& console, int row, const ScreenField& field) {
  const FieldKindLayout& kind = kFieldKinds[static_cast<std::size_t>(field.kind)];
  for (;;) {
    DrawField(console, row, field.label, kind);
    console.MoveCursor(row, kind.column);
    for (;;) {
      std::variant<TypedEntry, LineRefusal> taken = EntryOfLine(EditLine(console), field.kind);
      if (auto* typed = std::get_if<TypedEntry>(&taken)) return std::move(*typed);
      if (std::get<LineRefusal>(taken).rule != EntryRefusal::kMoreThanOneValue) break;
      AskAgain(console);
    }
  }
}

// Asks at `row` until an entry is accepted, stores it and echoes it.
void EntryField(ScreenContext& context, int row, const ScreenField& field, int rate_blank) {
  const FieldKindLayout& kind = kFieldKinds[static_cast<std::size_t>(field.kind)];
  TypedEntry typed = TypedInField(context.console, row, field);
  context.vars.*kind.text = std::move(typed.value_text);
  bool is_rate = field.kind == FieldKind::kRate;
  Echo(context.console, row, kind, is_rate ? rate_blank : kind.blank, typed.entry.shown);
  context.vars.*kind.value = typed.entry.stored;
}

// ---- Result block --------------------------------------------------------

void ShowResult(ScreenContext& context, SolveFor solve_for, CompoundingPeriod period) {
  Console& console = context.console;
  ForEachResultPiece(
      solve_for, period, context.vars,
      [&console](int row, int column) { console.MoveCursor(row, column); },
      [&console](const ResultPiece& piece) {
        console.PutText(piece.sjis, piece.ends_line ? Ending::kNewline : Ending::kNone);
      });
  for (int y : ResultBlockOf(solve_for).rules) console.DrawLine(150, y, 500, y, 5);
}

}  // namespace

void CalcScreen(ScreenContext& context, CompoundingPeriod period, SolveFor solve_for) {
  const ScreenLayout& screen = ScreenOf(period, solve_for);
  DrawFrameAndTitle(context.console, screen);
  for (std::size_t i = 0; i < screen.fields.size(); ++i) {
    EntryField(context, 6 + static_cast<int>(i), screen.fields[i], screen.rate_blank);
  }
  Solve(solve_for, period, context.vars);
  ShowResult(context, solve_for, period);
}

}  // namespace savings
