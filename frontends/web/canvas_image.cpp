// CanvasImage: INTERIM until the shared rasteriser lands: the graphics plane
// exactly, each character cell only as two strokes in its colour.
#include "frontends/web/canvas_image.h"

namespace savings {

namespace {

void Put(std::vector<std::uint8_t>& rgba, int x, int y, int color) {
  std::uint8_t* p = &rgba[(y * kPlaneWidth + x) * 4];
  p[0] = (color & 4) ? 255 : 0;
  p[1] = (color & 2) ? 255 : 0;
  p[2] = (color & 1) ? 255 : 0;
  p[3] = 255;
}

}  // namespace

void CanvasImage::Draw(const Console& console) {
  for (int y = 0; y < kPlaneHeight; ++y)
    for (int x = 0; x < kPlaneWidth; ++x) Put(rgba_, x, y, console.graphics().At(x, y));
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = console.text().At(row, column);
      if (cell.code == ' ') continue;
      int x0 = (column - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
      for (int i = 1; i < kCellWidth - 1; ++i) {
        Put(rgba_, x0 + i, y0 + 2, cell.color & 7);
        Put(rgba_, x0 + i, y0 + 13, cell.color & 7);
      }
    }
}

}  // namespace savings
