// The ways into `savings` beside the interactive program: --help, --version,
// `calc` and `replay`. The terminal's main hands over any arguments here.
#pragma once

namespace savings {

// Runs what argv asks (argc >= 2) and returns the exit code: 0 done, 1 a
// run-time error or a failed file, 2 a usage error or a refused entry.
int RunCommandLine(int argc, char** argv);

}  // namespace savings
