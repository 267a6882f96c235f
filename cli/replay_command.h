// `savings replay FILE [--lf-is-return] [--png PICTURE]`: the whole program
// on the scripted platform with the file's bytes as redirected input, read
// as the program asks for keys, then the screen as it stood at the
// program's last wait for a key.
#pragma once

#include <cstdio>

#include "cli/options.h"

namespace savings {

// Writes the 25 rows (UTF-8, trailing blanks trimmed) and then the console
// output to `out`; problems with the files go to `err`, and a note when the
// keys had LF line ends and no CR. Returns the exit code: the program's own,
// or 1 when a file cannot be read or written. The picture replaces its file
// whole (a temporary file renamed over it) and never the key file.
int RunReplay(const ReplayRequest& request, std::FILE* out, std::FILE* err);

}  // namespace savings
