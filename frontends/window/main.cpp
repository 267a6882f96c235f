// savings-window: the calculator in a desktop window.
#define SDL_MAIN_HANDLED
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "frontends/window/window_platform.h"
#include "program/program.h"

namespace {

// SDL hands on typed text beyond ASCII only under a UTF-8 locale.
void SelectUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

int main() {
  SelectUtf8Locale();
  SDL_SetMainReady();
  try {
    savings::WindowPlatform platform;
    savings::Console console(platform);
    return savings::RunProgram(console);
  } catch (const savings::WindowError& error) {
    std::fprintf(stderr, "savings-window: cannot open the window: %s\n", error.what());
    return 1;
  }
}
