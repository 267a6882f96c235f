// Turns the console model into the exact 640x400 RGB picture the display
// shows: the graphics plane beneath, the text cells over it (8x16 cells, the
// eight colours, reverse video), and the cursor mark. Blinking is shown
// steady. Free of any windowing library, so tests and tools use it as well.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/console.h"

namespace savings {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// ColorNumber to colour: bit 0 blue, bit 1 green, bit 2 red, each fully on.
inline constexpr std::array<Rgb, 8> kPalette{{
    {0, 0, 0},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

// 640x400 pixels, three bytes each (red, green, blue), rows top to bottom.
class RasterPicture {
 public:
  static constexpr int kWidth = kPlaneWidth;
  static constexpr int kHeight = kPlaneHeight;
  static constexpr int kPitch = kWidth * 3;

  RasterPicture() : rgb_(static_cast<std::size_t>(kPitch) * kHeight) {}

  Rgb At(int x, int y) const {
    const std::uint8_t* p = &rgb_[Offset(x, y)];
    return {p[0], p[1], p[2]};
  }
  void Set(int x, int y, Rgb c) {
    std::uint8_t* p = &rgb_[Offset(x, y)];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
  std::uint8_t* Row(int y) { return &rgb_[Offset(0, y)]; }
  const std::uint8_t* data() const { return rgb_.data(); }
  std::uint8_t* data() { return rgb_.data(); }

  friend bool operator==(const RasterPicture&, const RasterPicture&) = default;

 private:
  static std::size_t Offset(int x, int y) { return static_cast<std::size_t>(y * kPitch + x * 3); }
  std::vector<std::uint8_t> rgb_;
};

// Draws the whole console into `picture`.
void Rasterise(const Console& console, RasterPicture& picture);
// Draws text row `row` (1-25) of the console, its 16 rows of pixels, into
// `picture`: Rasterise is this for each row.
void RasteriseRow(const Console& console, int row, RasterPicture& picture);

}  // namespace savings
