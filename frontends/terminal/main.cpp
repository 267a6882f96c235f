// The terminal program: the calculator on the terminal it was started from.
#include "frontends/terminal/terminal_platform.h"
#include "program/program.h"

int main() {
  savings::TerminalPlatform platform;
  savings::Console console(platform);
  platform.Attach(console);
  try {
    return savings::RunProgram(console);
  } catch (...) {
    platform.RestoreConsole();  // the terminal is put back even on a crash
    throw;
  }
}
