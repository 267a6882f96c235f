// The 640x400 graphics layer beneath the text: one ColorNumber per pixel,
// lines clipped to the plane, boxes as four lines in a fixed side order.
#pragma once

#include <array>
#include <cstdint>

namespace savings {

inline constexpr int kPlaneWidth = 640;
inline constexpr int kPlaneHeight = 400;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
static_assert(kPlaneWidth == 80 * kCellWidth && kPlaneHeight == 25 * kCellHeight);

class GraphicsPlane {
 public:
  std::uint8_t At(int x, int y) const { return pixels_[y * kPlaneWidth + x]; }
  void Clear() { pixels_.fill(0); }

  // A one-pixel line from the first point to the second, end points included;
  // the parts off the plane are not drawn.
  void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t color);
  // The outline: side y2, side y1, side x2, side x1, each from the first
  // coordinate to the second.
  void DrawBox(int x1, int y1, int x2, int y2, std::uint8_t color);

  // Bumped on every change, so that a front-end can tell an unchanged plane.
  std::uint64_t version() const { return version_; }

 private:
  std::array<std::uint8_t, kPlaneWidth * kPlaneHeight> pixels_{};
  std::uint64_t version_ = 0;
};

}  // namespace savings
