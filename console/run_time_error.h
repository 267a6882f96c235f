// The three ways out of the program other than a jump between screens: a
// numbered RunTimeError, the UserBreak of CTRL+C in a line entry, and the end
// of redirected input while ReadKey waits. Each is thrown and caught in one
// place (RunProgram), which writes any report and puts the console back once.
#pragma once

#include <cstdint>
#include <string>

namespace savings {

// Where a RunTimeError was raised, shown in the report as SSSS:OOOO. Every
// raise site writes both numbers out: they are part of the console output,
// so neither follows the source file's name or line, and a site keeps its
// pair when it is moved or its file renamed. Pairs are unique across the
// program and never reused.
struct RaiseSite {
  std::uint16_t segment;
  std::uint16_t offset;
};

// A fatal, numbered error and the site that raised it.
struct RunTimeError {
  int number;
  std::uint16_t segment;
  std::uint16_t offset;
};

// CTRL+C typed while ReadLine waits.
struct UserBreak {};

// Redirected standard input ran out while ReadKey waited: the orderly end.
struct EndOfInput {};

// Raises RunTimeError `number` from `site`. Never returns.
[[noreturn]] void RaiseRunTimeError(int number, RaiseSite site);

// The report text of an error number, Shift-JIS, without line breaks.
std::string ErrorMessage(int number);

// "SSSS:OOOO" for a RunTimeError's call site.
std::string ErrorLocation(const RunTimeError& error);

}  // namespace savings
