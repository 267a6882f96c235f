// savings-window: the calculator in a desktop window; --help and --version
// are its only arguments.
#define SDL_MAIN_HANDLED
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/printable.h"
#include "cli/window_command_line.h"
#include "frontends/window/window_platform.h"
#include "program/program.h"

namespace {

// SDL hands on typed text beyond ASCII only under a UTF-8 locale.
void SelectUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Without a display, SDL would fall back to a video driver that shows
// nothing, and the program would run unseen until killed. A driver the user
// names in SDL_VIDEODRIVER is always tried.
bool NoDisplay() {
  return !IsSet("SDL_VIDEODRIVER") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

// Texts from outside (DISPLAY, what a library said) with their control
// bytes escaped, as every message of the programs has them.
std::string Shown(std::string_view text) {
  return savings::Printable(text, savings::LocaleEncoding());
}

// What the libraries said while the window failed to open, after the
// program's own line, each line indented.
void PrintIndented(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::fprintf(stderr, "  %s\n",
                 Shown(std::string_view(text).substr(begin, end - begin)).c_str());
    begin = end + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return savings::RunWindowCommandLine(argc, argv);
  if (NoDisplay()) {
    std::fputs(
        "savings-window: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset);"
        " the terminal program is savings\n",
        stderr);
    return 1;
  }
  SelectUtf8Locale();
  SDL_SetMainReady();
  try {
    savings::WindowPlatform platform;
    savings::Console console(platform);
    return savings::RunProgram(console);
  } catch (const savings::WindowError& error) {
    std::fprintf(stderr,
                 "savings-window: cannot open the window: %s; the terminal program is savings\n",
                 Shown(error.what()).c_str());
    PrintIndented(error.library_output);
    return 1;
  }
}
