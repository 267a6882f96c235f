// Screen identities. Screens hand control on by returning the identity of the
// next screen to RunProgram's loop, so no call stack builds up between them.
#pragma once

#include "calc/variables.h"

namespace savings {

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

}  // namespace savings
