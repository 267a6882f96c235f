// Bresenham lines clipped to the plane, with straight lines set as runs, and
// Clear as the same lines drawn again in colour 0: the pixels that are not 0
// are exactly those of the lines drawn since the last Clear.
#include "console/graphics_plane.h"

#include <algorithm>
#include <cstdlib>

namespace savings {

void GraphicsPlane::Plot(int x, int y, std::uint8_t color) {
  if (x < 0 || x >= kPlaneWidth || y < 0 || y >= kPlaneHeight) return;
  pixels_[y * kPlaneWidth + x] = color;
  band_versions_[y / kCellHeight] = version_;
}

void GraphicsPlane::Stroke(const Segment& line, std::uint8_t color) {
  auto [x1, y1, x2, y2] = line;
  // A horizontal line (a single point too) is the run Bresenham would step.
  if (y1 == y2) {
    int first = std::max(std::min(x1, x2), 0), last = std::min(std::max(x1, x2), kPlaneWidth - 1);
    if (y1 < 0 || y1 >= kPlaneHeight || first > last) return;
    std::fill_n(pixels_.begin() + y1 * kPlaneWidth + first, last - first + 1, color);
    band_versions_[y1 / kCellHeight] = version_;
    return;
  }
  if (x1 == x2) {  // vertical: one pixel in each row it crosses
    int first = std::max(std::min(y1, y2), 0), last = std::min(std::max(y1, y2), kPlaneHeight - 1);
    if (x1 < 0 || x1 >= kPlaneWidth || first > last) return;
    for (int y = first; y <= last; ++y) pixels_[y * kPlaneWidth + x1] = color;
    for (int band = first / kCellHeight; band <= last / kCellHeight; ++band)
      band_versions_[band] = version_;
    return;
  }
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    Plot(x, y, color);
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

void GraphicsPlane::DrawLine(int x1, int y1, int x2, int y2, std::uint8_t color) {
  ++version_;
  Segment line{x1, y1, x2, y2};
  Stroke(line, color);
  if (logged_ < kLoggedLines) lines_[logged_] = line;
  if (logged_ <= kLoggedLines) ++logged_;
}

void GraphicsPlane::Clear() {
  if (logged_ == 0) return;
  ++version_;
  if (logged_ > kLoggedLines) {
    pixels_.fill(0);
    band_versions_.fill(version_);
  } else {
    for (int i = 0; i < logged_; ++i) Stroke(lines_[i], 0);
  }
  logged_ = 0;
}

void GraphicsPlane::DrawBox(int x1, int y1, int x2, int y2, std::uint8_t color) {
  DrawLine(x1, y2, x2, y2, color);
  DrawLine(x1, y1, x2, y1, color);
  DrawLine(x2, y1, x2, y2, color);
  DrawLine(x1, y1, x1, y2, color);
}

}  // namespace savings
