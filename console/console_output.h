// The console output stream of the picture front-ends (the error report,
// "*Break*", the closing prompt). A window or page has no console of its own,
// so the text goes onto the text layer, as the operating system's console
// output did on the original machine: white, from the program's cursor on,
// with its own output position that CR and LF move.
#pragma once

#include <optional>
#include <string_view>

#include "console/text_screen.h"

namespace savings {

class ConsoleOutput {
 public:
  void Write(TextScreen& text, std::string_view sjis);
  bool written() const { return position_.has_value(); }

 private:
  struct Position {
    int row, column;
  };
  void Put(TextScreen& text, SjisCode code);
  std::optional<Position> position_;
};

}  // namespace savings
