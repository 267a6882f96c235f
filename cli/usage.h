// The help and version texts of both programs, and the window's whole
// command line (it takes only --help and --version).
#pragma once

#include <cstdio>
#include <string_view>

namespace savings {

// The synopsis, shown after a usage error and first in the help.
extern const char kSavingsUsage[];
// What follows the synopsis in `savings --help`.
extern const char kSavingsHelp[];

// `savings plan`'s synopsis and options: the end of `savings --help`, and
// all of `savings plan --help`.
extern const char kPlanHelp[];

// "PROGRAM VERSION" and a newline on `out`.
void PrintVersion(std::FILE* out, std::string_view program);

// One line naming what was wrong, then `usage`, on stderr; returns 2, the
// exit code of a usage error.
int UsageFailure(std::string_view program, std::string_view message, const char* usage);

// savings-window's arguments (at least one): --help or --version, exit 0;
// anything else is a usage error.
int RunWindowCommandLine(int argc, char** argv);

}  // namespace savings
