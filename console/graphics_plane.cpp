// Bresenham lines with per-pixel clipping.
#include "console/graphics_plane.h"

#include <cstdlib>

namespace savings {

void GraphicsPlane::DrawLine(int x1, int y1, int x2, int y2, std::uint8_t color) {
  ++version_;
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    if (x >= 0 && x < kPlaneWidth && y >= 0 && y < kPlaneHeight) {
      pixels_[y * kPlaneWidth + x] = color;
    }
    if (x == x2 && y == y2) break;
    int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void GraphicsPlane::DrawBox(int x1, int y1, int x2, int y2, std::uint8_t color) {
  DrawLine(x1, y2, x2, y2, color);
  DrawLine(x1, y1, x2, y1, color);
  DrawLine(x2, y1, x2, y2, color);
  DrawLine(x1, y1, x1, y2, color);
}

}  // namespace savings
