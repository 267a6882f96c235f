// RunProgram: start-up, the jump loop, and the three ends.
#include "menus/program.h"

#include "calc/calc_screen.h"
#include "console/error_end.h"
#include "console/key.h"
#include "console/run_time_error.h"
#include "menus/command_bar.h"
#include "menus/menus.h"
#include "menus/screen.h"

namespace savings {

// Assigning a fresh Variables puts all fields back to their defaults together, so a field added
// later is reset without a change here.
void ResetVariables(Program& program) { program.vars = Variables{}; }

void ReadMenuKey(Program& program) {
  program.vars.key = program.console.ReadKey();
  // The cast keeps bytes from 0x80 up positive where char is signed. Backspace, byte 8, must give
  // "8" without a leading zero to match the key tables.
  program.vars.key_hex = KeyHex(static_cast<std::uint8_t>(program.vars.key[0]));
}

namespace {

NextScreen Enter(Program& program, const NextScreen& screen) {
  switch (screen.kind) {
    case NextScreen::Kind::kMainMenu: return MainMenu(program);
    case NextScreen::Kind::kPeriodMenu: return PeriodMenu(program, screen.period);
    case NextScreen::Kind::kCalcScreen:
      CalcScreen(program, screen.period, screen.solve_for);
      // Passing `screen` on lets ESC return the same identity, so the loop runs this calculation
      // again.
      return CommandBar(program, screen);
    case NextScreen::Kind::kEnd: break;
  }
  // The loop stops on kEnd before calling Enter.
  return NextScreen::End();
}

}  // namespace

int RunProgram(Console& console) {
  Platform& platform = console.platform();
  platform.CaptureConsole(console);
  Program program{console, Variables{}};
  try {
    NextScreen screen = NextScreen::Main();
    while (screen.kind != NextScreen::Kind::kEnd) screen = Enter(program, screen);
  } catch (const RunTimeError& error) {
    ReportRunTimeError(console, error);
  } catch (const UserBreak&) {
    ReportUserBreak(console);
  } catch (const EndOfInput&) {
    // Redirected input ran out while a key was awaited: the orderly end.
  }
  // Reached from the normal end and from the three handlers, after their report is written, so one
  // capture is matched by one restore.
  platform.RestoreConsole(console);
  return 0;
}

}  // namespace savings
