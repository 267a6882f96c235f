// The ways into `savings` beside the interactive program: --help, --version,
// `calc` and `replay`. The terminal's main hands over any arguments here.
#pragma once

#include "cli/replay_command.h"

namespace savings {

// Runs what argv asks (argc >= 2) and returns the exit code: 0 done, 1 a
// run-time error or a failed file, 2 a usage error or a refused entry.
// `encode_picture` makes replay's --png picture.
int RunCommandLine(int argc, char** argv, const PictureEncoder& encode_picture);

}  // namespace savings
