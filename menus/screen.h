// Screen identities and the state every screen shares. Screens hand control
// on by returning the identity of the next screen to RunProgram's loop, so
// no call stack builds up between them.
#pragma once

#include <span>
#include <string>

#include "console/console.h"
#include "console/single.h"

namespace savings {

enum class CompoundingPeriod { kAnnual, kHalfYear, kMonthly };
enum class SolveFor { kFinalAmount, kRate, kPrincipal, kYears };

struct NextScreen {
  enum class Kind { kMainMenu, kPeriodMenu, kCalcScreen, kEnd };
  Kind kind = Kind::kMainMenu;
  CompoundingPeriod period = CompoundingPeriod::kAnnual;
  SolveFor solve_for = SolveFor::kFinalAmount;

  static NextScreen Main() { return {Kind::kMainMenu}; }
  static NextScreen Period(CompoundingPeriod p) { return {Kind::kPeriodMenu, p}; }
  static NextScreen Calc(CompoundingPeriod p, SolveFor s) { return {Kind::kCalcScreen, p, s}; }
  static NextScreen End() { return {Kind::kEnd}; }

  friend bool operator==(const NextScreen&, const NextScreen&) = default;
};

// The program's global variables: four quantities, the texts typed into the
// entry fields, and the key last read with its KeyHex text.
struct Variables {
  Single principal, rate, years, final_amount;
  std::string principal_text, rate_text, years_text, target_text;
  std::string key, key_hex;
};

// Everything a screen works on.
struct Program {
  Console& console;
  Variables vars;
};

// Every numeric variable to 0, every text to empty.
void ResetVariables(Program& program);

// Reads one key into `key` and `key_hex`.
void ReadMenuKey(Program& program);

// A key that a menu or the command bar takes, by its KeyHex text, and where
// it leads.
template <typename Next>
struct KeyAction {
  const char* key_hex;
  Next next;
};

// Reads keys, beeping at every other one, until one matches the table; the
// table is tested in its own order.
template <typename Next>
Next ChooseByKey(Program& program, std::span<const KeyAction<Next>> actions) {
  for (;;) {
    ReadMenuKey(program);
    for (const KeyAction<Next>& action : actions) {
      if (program.vars.key_hex == action.key_hex) return action.next;
    }
    program.console.Beep();
  }
}

}  // namespace savings
