// The 640x400 graphics layer beneath the text: one ColorNumber per pixel,
// lines clipped to the plane, boxes as four lines in a fixed side order.
// It remembers the lines drawn since the last Clear and which bands of rows
// they touched, so that clearing and the front-ends' redrawing cost what was
// drawn rather than the whole plane.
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
  // The plane's rows in bands of one text row's height (16 pixel rows).
  static constexpr int kBands = kPlaneHeight / kCellHeight;

  std::uint8_t At(int x, int y) const { return pixels_[y * kPlaneWidth + x]; }
  // All pixels 0.
  void Clear();

  // A one-pixel line from the first point to the second, end points included;
  // the parts off the plane are not drawn.
  void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t color);
  // The outline: side y2, side y1, side x2, side x1, each from the first
  // coordinate to the second.
  void DrawBox(int x1, int y1, int x2, int y2, std::uint8_t color);

  // Bumped on every change, so that a front-end can tell an unchanged plane.
  std::uint64_t version() const { return version_; }
  // The version at which a pixel of band `band` (0-24) last changed, or
  // later: a front-end that saw this value has seen the band as it is.
  std::uint64_t band_version(int band) const { return band_versions_[band]; }

 private:
  struct Segment {
    int x1, y1, x2, y2;
  };
  // More lines than this between two Clears, and Clear zeroes the whole plane.
  static constexpr int kLoggedLines = 64;

  // Sets the pixels of the line, without logging it.
  void Stroke(const Segment& line, std::uint8_t color);
  void Plot(int x, int y, std::uint8_t color);

  std::array<std::uint8_t, kPlaneWidth * kPlaneHeight> pixels_{};
  std::array<Segment, kLoggedLines> lines_{};
  int logged_ = 0;  // kLoggedLines + 1 once the log has overflowed
  std::array<std::uint64_t, kBands> band_versions_{};
  std::uint64_t version_ = 0;
};

}  // namespace savings
