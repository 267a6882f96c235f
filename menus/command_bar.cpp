// CommandBar and EraseCommandBar: the key guide in cyan on rows 20 and 21 and
// the key loop that compares KeyHex texts in a fixed order.
#include "menus/command_bar.h"

#include <optional>
#include <string>

#include "console/shift_jis.h"
#include "menus/command_bar_texts.h"
#include "menus/menu_keys.h"

namespace savings {

namespace {

// The first key after a result (or after "/") only brings up the guide.
void PauseThenShowGuide(ScreenContext& context) {
  Console& console = context.console;
  ReadMenuKey(context);
  console.SetColor(3);
  console.MoveCursor(20, 2);
  console.PutText(ProgramText(kGuideRow20Utf8), Ending::kNewline);
  console.MoveCursor(21, 2);
  console.PutText(ProgramText(kGuideRow21Utf8), Ending::kNewline);
  // Everything after the bar, the next screen included, is written in white.
  console.SetColor(7);
}

// Blanks rows 20 and 21 over their whole width in the current colour.
void EraseCommandBar(ScreenContext& context) {
  const std::string blank(80, ' ');
  for (int row : {20, 21}) {
    context.console.MoveCursor(row, 1);
    context.console.PutText(blank, Ending::kNewline);
  }
}

// The screen a guide key leads to; nullopt for "/", which erases the guide.
std::optional<NextScreen> ChooseCommand(ScreenContext& context, const NextScreen& calc_screen) {
  using enum CompoundingPeriod;
  const KeyAction<std::optional<NextScreen>> commands[] = {
      {"2F", std::nullopt},                   // key /
      {"31", NextScreen::Period(kAnnual)},    // key 1
      {"32", NextScreen::Period(kHalfYear)},  // key 2
      {"33", NextScreen::Period(kMonthly)},   // key 3
      {"30", NextScreen::Main()},             // key 0
      {"1B", calc_screen},                    // ESC
      {"8", NextScreen::End()},               // BS
  };
  return ChooseByKey<std::optional<NextScreen>>(context, commands);
}

}  // namespace

NextScreen CommandBar(ScreenContext& context, const NextScreen& calc_screen) {
  for (;;) {
    PauseThenShowGuide(context);
    std::optional<NextScreen> next = ChooseCommand(context, calc_screen);
    if (!next) {
      EraseCommandBar(context);
      continue;
    }
    if (next->kind == NextScreen::Kind::kEnd) {
      ResetVariables(context.vars);
      context.console.ClearScreen();
    }
    return *next;
  }
}

}  // namespace savings
