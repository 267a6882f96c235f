// The image the page's canvas shows: the console's exact 640x400 picture,
// cursor mark included, as the shared rasteriser draws it for the window and
// the PNG files, in the canvas's own RGBA layout.
#pragma once

#include <cstdint>
#include <vector>

#include "console/console.h"
#include "frontends/raster/rasteriser.h"

namespace savings {

class CanvasImage {
 public:
  static constexpr int kBytes = kPlaneWidth * kPlaneHeight * 4;

  void Draw(const Console& console);
  const std::uint8_t* rgba() const { return rgba_.data(); }

 private:
  RasterPicture picture_;
  std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(kBytes);
};

}  // namespace savings
