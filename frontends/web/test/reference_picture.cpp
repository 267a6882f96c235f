// Writes the native rasteriser's PNG of the program after a list of keys, the
// picture the browser's canvas must match pixel for pixel, and beside it
// OUT.txt, the screen's text rows that the page's text mirror must hold.
// Usage: reference_picture OUT.png STEP...; a step is "type:TEXT" (each
// character typed, as the page's text field passes it on) or "press:KEY" (a
// KeyboardEvent key name, optionally "Shift+" or "Control+" first).
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_output.h"
#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "frontends/raster/png_file.h"
#include "frontends/raster/rasteriser.h"
#include "frontends/web/dom_keys.h"
#include "program/program.h"

namespace savings {
namespace {

// The scripted keys with the console output stream on the text layer, as the
// page (and the window) show it.
class ReferencePlatform : public ScriptedPlatform {
 public:
  void WriteConsole(Console& console, std::string_view sjis) override {
    ScriptedPlatform::WriteConsole(console, sjis);
    output_.Write(console.text(), sjis);
  }

 private:
  ConsoleOutput output_;
};

// "Shift+F1" -> ("F1", shift); the prefixes Playwright's press() accepts.
std::optional<Key> PressedKey(std::string_view name) {
  unsigned modifiers = 0;
  for (auto [prefix, bit] : {std::pair{std::string_view("Shift+"), kDomShift},
                             std::pair{std::string_view("Control+"), kDomCtrl},
                             std::pair{std::string_view("Alt+"), kDomAlt}}) {
    if (name.starts_with(prefix)) {
      modifiers |= bit;
      name.remove_prefix(prefix.size());
    }
  }
  return KeyFromDom(name, modifiers);
}

bool AddStep(ReferencePlatform& platform, std::string_view step) {
  if (step.starts_with("type:")) {
    platform.TypeUtf8(step.substr(5));
    return true;
  }
  if (step.starts_with("press:")) {
    if (std::optional<Key> key = PressedKey(step.substr(6))) {
      platform.Press(*key);
      return true;
    }
  }
  std::fprintf(stderr, "reference_picture: cannot use step \"%.*s\"\n",
               static_cast<int>(step.size()), step.data());
  return false;
}

}  // namespace
}  // namespace savings

int main(int argc, char** argv) {
  using namespace savings;
  if (argc < 2) {
    std::fprintf(stderr, "usage: reference_picture OUT.png STEP...\n");
    return 2;
  }
  ReferencePlatform platform;
  for (int i = 2; i < argc; ++i)
    if (!AddStep(platform, argv[i])) return 2;
  // The picture of the first wait with every key taken: what the page shows
  // once it has handled the last key.
  std::optional<RasterPicture> picture;
  std::string text;
  platform.on_wait = [&](const Console& console) {
    if (picture || platform.keys_left() > 0) return;
    picture.emplace();
    Rasterise(console, *picture);
    text = ScreenText(console.text());
  };
  Console console(platform);
  RunProgram(console);
  if (!picture || !WritePng(*picture, argv[1])) {
    std::fprintf(stderr, "reference_picture: no picture written to %s\n", argv[1]);
    return 1;
  }
  std::string text_path = argv[1];
  if (text_path.ends_with(".png")) text_path.resize(text_path.size() - 4);
  text_path += ".txt";
  std::ofstream text_file(text_path, std::ios::binary);
  if (!(text_file << text) || !text_file.flush()) {
    std::fprintf(stderr, "reference_picture: cannot write %s\n", text_path.c_str());
    return 1;
  }
  return 0;
}
