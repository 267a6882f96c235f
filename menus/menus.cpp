// MainMenu and PeriodMenu: fixed rows in a double frame, then a key loop that
// compares KeyHex texts in a fixed order and beeps at every other key.
#include "menus/menus.h"

#include <span>
#include <string>

#include "console/shift_jis.h"
#include "menus/menu_keys.h"
#include "menus/menu_texts.h"

namespace savings {

namespace {

void DrawLines(Console& console, std::span<const MenuLine> lines) {
  for (const MenuLine& line : lines) {
    console.MoveCursor(line.row, kMenuColumn);
    console.PutText(ProgramText(line.utf8), Ending::kNewline);
  }
}

void DrawDoubleFrame(Console& console) {
  console.DrawBox(150, 300, 489, 12, 6);
  console.DrawBox(152, 298, 487, 14, 3);
}

}  // namespace

NextScreen MainMenu(ScreenContext& context) {
  ResetVariables(context.vars);
  Console& console = context.console;
  console.ClearScreen();
  DrawLines(console, kMainMenuLines);
  DrawDoubleFrame(console);
  const KeyAction<NextScreen> actions[] = {
      {"31", NextScreen::Period(CompoundingPeriod::kAnnual)},    // key 1
      {"32", NextScreen::Period(CompoundingPeriod::kHalfYear)},  // key 2
      {"33", NextScreen::Period(CompoundingPeriod::kMonthly)},   // key 3
      {"30", NextScreen::End()},                                 // key 0
      {"8", NextScreen::End()},                                  // BS
  };
  NextScreen next = ChooseByKey<NextScreen>(context, actions);
  if (next.kind == NextScreen::Kind::kEnd) console.ClearScreen();
  return next;
}

NextScreen PeriodMenu(ScreenContext& context, CompoundingPeriod period) {
  ResetVariables(context.vars);
  Console& console = context.console;
  console.ClearScreen();
  DrawLines(console, std::span(kPeriodMenuLines).first(1));
  DrawLines(console, std::span(kPeriodSubtitles).subspan(static_cast<std::size_t>(period), 1));
  DrawLines(console, std::span(kPeriodMenuLines).subspan(1));
  DrawDoubleFrame(console);
  const KeyAction<NextScreen> actions[] = {
      // Tested in this order, which is not the order of the items on screen.
      {"33", NextScreen::Calc(period, SolveFor::kPrincipal)},    // key 3
      {"32", NextScreen::Calc(period, SolveFor::kRate)},         // key 2
      {"34", NextScreen::Calc(period, SolveFor::kYears)},        // key 4
      {"31", NextScreen::Calc(period, SolveFor::kFinalAmount)},  // key 1
      {"30", NextScreen::Main()},                                // key 0
      {"8", NextScreen::End()},                                  // BS
  };
  NextScreen next = ChooseByKey<NextScreen>(context, actions);
  if (next.kind == NextScreen::Kind::kEnd) console.ClearScreen();
  return next;
}

}  // namespace savings
