// savings-window's command line: it takes only --help and --version.
#pragma once

namespace savings {

// savings-window's arguments (at least one): --help or --version, exit 0;
// anything else is a usage error, exit 2.
int RunWindowCommandLine(int argc, char** argv);

}  // namespace savings
