// The terminal program: the calculator on the terminal it was started from.
// With arguments it is the command line instead (cli/), and the screens do
// not start.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "cli/command_line.h"
#include "frontends/raster/png_file.h"
#include "frontends/raster/rasteriser.h"
#include "frontends/terminal/terminal_platform.h"
#include "program/program.h"

namespace {

// replay's --png: the picture the window would show.
std::vector<std::uint8_t> PictureBytes(const savings::Console& console) {
  savings::RasterPicture picture;
  savings::Rasterise(console, picture);
  return savings::PngBytes(picture);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return savings::RunCommandLine(argc, argv, PictureBytes);
  savings::TerminalPlatform platform;
  savings::Console console(platform);
  try {
    return savings::RunProgram(console);
  } catch (const savings::TerminalError& error) {
    platform.RestoreConsole(console);
    std::fprintf(stderr, "savings: %s\n", error.what());
    return 1;
  } catch (...) {
    platform.RestoreConsole(console);  // the terminal is put back even on a crash
    throw;
  }
}
