// `savings replay FILE [--png PICTURE]`: the whole program on the scripted
// platform with the file's bytes as redirected input, then the screen as it
// stood at the program's last wait for a key.
#pragma once

#include <cstdio>

#include "cli/options.h"

namespace savings {

// Writes the 25 rows (UTF-8, trailing blanks trimmed) and then the console
// output to `out`; problems with the files go to `err`. Returns the exit
// code: the program's own, or 1 when a file cannot be read or written.
int RunReplay(const ReplayRequest& request, std::FILE* out, std::FILE* err);

}  // namespace savings
