// The help and version texts of both programs, and the words of a usage
// error that both programs' command lines share.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace savings {

// The synopsis, shown after a usage error and first in the help.
extern const char kSavingsUsage[];
// What follows the synopsis in `savings --help`.
extern const char kSavingsHelp[];

// `savings plan`'s synopsis, shown after its usage errors, and what follows
// it in `savings plan --help`; the two are the end of `savings --help`.
extern const char kPlanUsage[];
extern const char kPlanHelp[];

// "PROGRAM VERSION" and a newline on `out`.
void PrintVersion(std::FILE* out, std::string_view program);

// One line naming what was wrong, its control bytes escaped as Printable
// does under the locale's encoding, then `usage`, on stderr; returns 2, the
// exit code of a usage error.
int UsageFailure(std::string_view program, std::string_view message, const char* usage);

// --help or its short form -h.
bool IsHelp(std::string_view argument);

// "OPTION: unknown option" and "ARGUMENT: unexpected argument", the order
// of every refusal that names what it refuses.
std::string UnknownOption(std::string_view option);
std::string UnexpectedArgument(std::string_view argument);

// What is wrong with a command line (argc >= 2) whose first argument is
// neither a command nor --help or --version alone: --help or --version with
// more after it, or an unknown option. Empty for any other first argument,
// which each program words itself.
std::string TopLevelMistake(int argc, char** argv);

}  // namespace savings
