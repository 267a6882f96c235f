// `savings replay FILE [--lf-is-return] [--png PICTURE]`: the whole program
// on the scripted platform with the file's bytes as redirected input, read
// as the program asks for keys, then the screen as it stood at the
// program's last wait for a key.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "cli/options.h"
#include "console/console.h"

namespace savings {

// The PNG file's bytes of the console's 640x400 picture; empty when they
// cannot be made. The program's main hands one in (apps/), so that the
// command line needs no front-end of its own.
using PictureEncoder = std::function<std::vector<std::uint8_t>(const Console& console)>;

// Writes the 25 rows (UTF-8, trailing blanks trimmed) and then the console
// output to `out`, and with --png the picture encoded by `encode_picture`;
// problems with the files go to `err`, and a note when the keys had LF line
// ends and no CR. Returns the exit code: the program's own, or 1 when a file
// cannot be read or written. The picture replaces its file whole (a
// temporary file renamed over it) and never the key file.
int RunReplay(const ReplayRequest& request, const PictureEncoder& encode_picture, std::FILE* out,
              std::FILE* err);

}  // namespace savings
