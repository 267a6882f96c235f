// `savings replay FILE [--png PICTURE]`: the whole program on the scripted
// platform with the file's bytes as redirected input, then the screen as it
// stood at the program's last wait for a key.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "cli/options.h"
#include "console/console.h"

namespace savings {

// Writes the console's 640x400 picture as a PNG file; false when the file
// cannot be written. The program's main hands one in (apps/), so that the
// command line needs no front-end of its own.
using PictureWriter = std::function<bool(const Console& console, const std::string& path)>;

// Writes the 25 rows (UTF-8, trailing blanks trimmed) and then the console
// output to `out`, and with --png the picture through `write_picture`;
// problems with the files go to `err`. Returns the exit code: the program's
// own, or 1 when a file cannot be read or written.
int RunReplay(const ReplayRequest& request, const PictureWriter& write_picture, std::FILE* out,
              std::FILE* err);

}  // namespace savings
