// Writes the README's pictures from the program itself: the program runs on
// the scripted platform with a fixed script of keys, and the screen is
// rasterised to a PNG file each time it waits for a chosen key.
//
// Usage: make_pictures DIRECTORY
#include <cstdio>
#include <string>
#include <vector>

#include "console/scripted_platform.h"
#include "frontends/raster/png_file.h"
#include "frontends/raster/rasteriser.h"
#include "program/program.h"

namespace {

struct Shot {
  const char* keys;  // typed before the picture is taken
  const char* file;
};

// In order: each shot's keys follow the previous shot's.
constexpr Shot kShots[] = {
    {"", "main-menu.png"},
    {"1", "period-menu.png"},
    // Annual final amount: 1000 yen at 5 % for 10 years, then the key that
    // brings up the command bar.
    {"11000\r5\r10\r ", "result.png"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string directory = argv[1];
  savings::ScriptedPlatform platform;
  for (const Shot& shot : kShots) platform.Type(shot.keys);
  // Every key is read at a wait of its own, so a shot is taken at the wait
  // that comes once all keys up to the shot's last one have been read.
  std::vector<std::size_t> shot_waits;
  std::size_t keys = 0;
  for (const Shot& shot : kShots) shot_waits.push_back(keys += std::string(shot.keys).size());
  std::size_t next = 0, wait = 0;
  bool ok = true;
  platform.on_wait = [&](const savings::Console& console) {
    if (next >= std::size(kShots) || wait++ != shot_waits[next]) return;
    savings::RasterPicture picture;
    savings::Rasterise(console, picture);
    std::string path = directory + "/" + kShots[next++].file;
    if (!savings::WritePng(picture, path)) {
      std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
      ok = false;
    }
  };
  savings::Console console(platform);
  savings::RunProgram(console);
  if (next != std::size(kShots)) {
    std::fprintf(stderr, "make_pictures: the program ended after %zu pictures\n", next);
    return 1;
  }
  return ok ? 0 : 1;
}
