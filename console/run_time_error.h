// The three ways out of the program other than a jump between screens: a
// numbered RunTimeError, the UserBreak of CTRL+C in a line entry, and the end
// of redirected input while ReadKey waits. Each is thrown and caught in one
// place (RunProgram), which writes any report and puts the console back once.
#pragma once

#include <cstdint>
#include <string>

namespace savings {

// A fatal, numbered error. `segment` and `offset` name the call site that
// raised it (a hash of the source file's name, and the site's own number in
// that file), shown in the report as SSSS:OOOO by ErrorLocation.
struct RunTimeError {
  int number;
  std::uint16_t segment;
  std::uint16_t offset;
};

// CTRL+C typed while ReadLine waits.
struct UserBreak {};

// Redirected standard input ran out while ReadKey waited: the orderly end.
struct EndOfInput {};

// Raises RunTimeError `number` from the raise site numbered `site` in the
// caller's file (recorded by the default argument). Each site keeps its
// number for good, so that the report's address does not move when the file
// around it is edited: the numbers are unique within a file and are never
// reused or renumbered. Never returns.
[[noreturn]] void RaiseRunTimeError(int number, std::uint16_t site,
                                    const char* file = __builtin_FILE());

// The report text of an error number, Shift-JIS, without line breaks.
std::string ErrorMessage(int number);

// "SSSS:OOOO" for a RunTimeError's call site.
std::string ErrorLocation(const RunTimeError& error);

}  // namespace savings
