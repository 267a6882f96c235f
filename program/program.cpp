// RunProgram: start-up, the jump loop, and the three ends.
#include "program/program.h"

#include "calc/calc_screen.h"
#include "calc/screen_state.h"
#include "console/error_end.h"
#include "console/run_time_error.h"
#include "menus/command_bar.h"
#include "menus/menus.h"
#include "menus/next_screen.h"

namespace savings {

namespace {

// Moves through the program as a chain of values: Enter shows one screen and returns the next, and
// RunProgram repeats this until kEnd. A calculation is followed by its command bar, which is given
// the same screen value and so can start that screen again. One ScreenContext serves the whole
// loop, so the variables outlive each screen.
NextScreen Enter(ScreenContext& context, const NextScreen& screen) {
  switch (screen.kind) {
    case NextScreen::Kind::kMainMenu: return MainMenu(context);
    case NextScreen::Kind::kPeriodMenu: return PeriodMenu(context, screen.period);
    case NextScreen::Kind::kCalcScreen:
      CalcScreen(context, screen.period, screen.solve_for);
      return CommandBar(context, screen);
    case NextScreen::Kind::kEnd: break;
  }
  return NextScreen::End();
}

}  // namespace

int RunProgram(Console& console) {
  Platform& platform = console.platform();
  platform.CaptureConsole(console);
  ScreenContext context{console, Variables{}};
  try {
    NextScreen screen = NextScreen::Main();
    while (screen.kind != NextScreen::Kind::kEnd) screen = Enter(context, screen);
  } catch (const RunTimeError& error) {
    ReportRunTimeError(console, error);
  } catch (const UserBreak&) {
    ReportUserBreak(console);
  } catch (const EndOfInput&) {
    // Redirected input ran out while a key was awaited: the orderly end.
  }
  // Reached from the orderly end and from each handler above, after any report has been made.
  platform.RestoreConsole(console);
  return 0;
}

}  // namespace savings
