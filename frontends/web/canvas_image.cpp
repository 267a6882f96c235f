// CanvasImage: the shared rasteriser's RGB picture, widened to RGBA.
#include "frontends/web/canvas_image.h"

#include "frontends/raster/rasteriser.h"

namespace savings {

void CanvasImage::Draw(const Console& console) {
  Rasterise(console, picture_);
  const std::uint8_t* rgb = picture_.data();
  for (std::size_t pixel = 0; pixel < kPlaneWidth * kPlaneHeight; ++pixel) {
    rgba_[pixel * 4] = rgb[pixel * 3];
    rgba_[pixel * 4 + 1] = rgb[pixel * 3 + 1];
    rgba_[pixel * 4 + 2] = rgb[pixel * 3 + 2];
    rgba_[pixel * 4 + 3] = 255;
  }
}

}  // namespace savings
