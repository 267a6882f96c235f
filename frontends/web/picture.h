// The picture the page's canvas shows: the console's exact 640x400 pixels as
// RGBA (the canvas's own layout), with the cursor mark while a line is typed.
#pragma once

#include <cstdint>
#include <vector>

#include "console/console.h"

namespace savings {

class Picture {
 public:
  static constexpr int kBytes = kPlaneWidth * kPlaneHeight * 4;

  // The text screen over the graphics plane, and the cursor mark.
  void Draw(const Console& console);
  // The text screen alone, as left after an end (the graphics are gone).
  void DrawTextOnly(const Console& console);

  const std::uint8_t* rgba() const { return rgba_.data(); }

 private:
  std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(kBytes);
};

}  // namespace savings
