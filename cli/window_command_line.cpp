// The window's arguments, worded as the terminal program's are (usage.h).
#include "cli/window_command_line.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/usage.h"

namespace savings {

namespace {

// Answers a lone help or version option on stdout with exit code 0, and turns every other command
// line into a usage error on stderr.
const char kWindowUsage[] =
    "usage: savings-window              the calculator's screens in a desktop window\n"
    "       savings-window -h | --help | --version\n";

}  // namespace

int RunWindowCommandLine(int argc, char** argv) {
  std::string_view first = argv[1];
  if (argc == 2 && IsHelp(first)) {
    std::fputs(kWindowUsage, stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    PrintVersion(stdout, "savings-window");
    return 0;
  }
  std::string message = TopLevelMistake(argc, argv);
  // A first word without a dash, such as `foo`, gets no message from TopLevelMistake and is named
  // here; `--version x` already has one naming x.
  if (message.empty()) message = UnexpectedArgument(first);
  return UsageFailure("savings-window", message, kWindowUsage);
}

}  // namespace savings
