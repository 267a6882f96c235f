// CommandBar and EraseCommandBar: the key guide in cyan on rows 20 and 21 and
// the key loop that compares KeyHex texts in a fixed order.
#include "menus/command_bar.h"

#include <array>
#include <optional>
#include <string>

#include "console/shift_jis.h"
#include "menus/command_bar_texts.h"

namespace savings {

namespace {

// The first key after a result (or after "/") only brings up the guide.
void PauseThenShowGuide(Program& program) {
  static const std::string kRow20 = Utf8ToSjis(kGuideRow20Utf8);
  static const std::string kRow21 = Utf8ToSjis(kGuideRow21Utf8);
  Console& console = program.console;
  ReadMenuKey(program);
  console.SetColor(3);
  console.MoveCursor(20, 2);
  console.PutText(kRow20, Ending::kNewline);
  console.MoveCursor(21, 2);
  console.PutText(kRow21, Ending::kNewline);
  // Everything after the bar, the next screen included, is written in white.
  console.SetColor(7);
}

// The screen a guide key leads to; nullopt for "/", which erases the guide.
std::optional<NextScreen> ChooseCommand(Program& program, const NextScreen& calc_screen) {
  using enum CompoundingPeriod;
  const std::array<std::pair<const char*, std::optional<NextScreen>>, 7> commands{{
      {"2F", std::nullopt},
      {"31", NextScreen::Period(kAnnual)},
      {"32", NextScreen::Period(kHalfYear)},
      {"33", NextScreen::Period(kMonthly)},
      {"30", NextScreen::Main()},
      {"1B", calc_screen},
      {"8", NextScreen::End()},
  }};
  for (;;) {
    ReadMenuKey(program);
    for (const auto& [key_hex, next] : commands) {
      if (program.vars.key_hex == key_hex) return next;
    }
    program.console.Beep();
  }
}

}  // namespace

NextScreen CommandBar(Program& program, const NextScreen& calc_screen) {
  for (;;) {
    PauseThenShowGuide(program);
    std::optional<NextScreen> next = ChooseCommand(program, calc_screen);
    if (!next) {
      EraseCommandBar(program);
      continue;
    }
    if (next->kind == NextScreen::Kind::kEnd) {
      ResetVariables(program);
      program.console.ClearScreen();
    }
    return *next;
  }
}

void EraseCommandBar(Program& program) {
  const std::string blank(80, ' ');
  for (int row : {20, 21}) {
    program.console.MoveCursor(row, 1);
    program.console.PutText(blank, Ending::kNewline);
  }
}

}  // namespace savings
