// The three ways out of the program other than a jump between screens: a
// numbered RunTimeError, the UserBreak of CTRL+C in a line entry, and the end
// of redirected input while ReadKey waits. Each is thrown and caught in one
// place (RunProgram), which writes any report and puts the console back once.
#pragma once

#include <cstdint>
#include <string>

namespace savings {

// A fatal, numbered error. `segment` and `offset` name the call site that
// raised it (a hash of the source file's name and the line), shown in the
// report as SSSS:OOOO by ErrorLocation.
struct RunTimeError {
  int number;
  std::uint16_t segment;
  std::uint16_t offset;
};

// CTRL+C typed while ReadLine waits.
struct UserBreak {};

// Redirected standard input ran out while ReadKey waited: the orderly end.
struct EndOfInput {};

// Raises RunTimeError `number`; the default arguments record the caller's
// file and line (std::source_location would need a builtin that clang 14
// lacks). Never returns.
[[noreturn]] void RaiseRunTimeError(int number, const char* file = __builtin_FILE(),
                                    unsigned line = __builtin_LINE());

// The report text of an error number, Shift-JIS, without line breaks.
std::string ErrorMessage(int number);

// "SSSS:OOOO" for a RunTimeError's call site.
std::string ErrorLocation(const RunTimeError& error);

}  // namespace savings
