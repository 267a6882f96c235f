// The whole program run on a ScriptedPlatform, for tests: keys typed from the
// main menu on, then the screen read back. The end of the keys ends the
// program where it waits, so the screen stays as the user last saw it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/scripted_platform.h"

namespace savings {

struct ProgramSession {
  ScriptedPlatform platform;
  Console console{platform};
  int exit_code = -1;
  int cursor_row = 0, cursor_column = 0;  // at the last wait

  // Types `keys`; more may be pressed on `platform` before Run.
  explicit ProgramSession(std::string_view keys) { platform.Type(keys); }
  ProgramSession& Run();

  std::string Row(int row, int first = 1, int last = kColumns) const;
  std::string At(int row, int column, int width) const;
  std::uint8_t Pixel(int x, int y) const { return console.graphics().At(x, y); }
};

}  // namespace savings
