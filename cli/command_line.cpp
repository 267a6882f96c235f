// Dispatch of a parsed request, and the check that what was printed reached
// standard output.
#include "cli/command_line.h"

#include <cstdio>
#include <string_view>

#include "cli/calc_command.h"
#include "cli/options.h"
#include "cli/plan_command.h"
#include "cli/replay_command.h"
#include "cli/usage.h"

namespace savings {

namespace {

struct Dispatch {
  const PictureEncoder& encode_picture;

  int operator()(const HelpRequest&) const {
    std::fputs(kSavingsUsage, stdout);
    std::fputs(kSavingsHelp, stdout);
    std::fputs("\n", stdout);
    std::fputs(kPlanUsage, stdout);
    std::fputs(kPlanHelp, stdout);
    return 0;
  }
  int operator()(const VersionRequest&) const {
    PrintVersion(stdout, "savings");
    return 0;
  }
  int operator()(const CalcRequest& request) const { return RunCalc(request, stdout, stderr); }
  int operator()(const ReplayRequest& request) const {
    return RunReplay(request, encode_picture, stdout, stderr);
  }
  int operator()(const UsageError& error) const {
    return UsageFailure("savings", error.message, kSavingsUsage);
  }
};

}  // namespace

int RunCommandLine(int argc, char** argv, const PictureEncoder& encode_picture) {
  int exit_code = std::string_view(argv[1]) == "plan"
                      ? RunPlan(argc - 1, argv + 1, stdin, stdout, stderr)
                      : std::visit(Dispatch{encode_picture}, ParseCommandLine(argc, argv));
  // A full disk or a closed pipe must not pass for success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("savings: cannot write standard output\n", stderr);
    return exit_code == 0 ? 1 : exit_code;
  }
  return exit_code;
}

}  // namespace savings
