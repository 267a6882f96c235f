// Lines, clipping and the box outline.
#include "console/graphics_plane.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace savings {
namespace {

int LitPixels(const GraphicsPlane& g) {
  int count = 0;
  for (int y = 0; y < kPlaneHeight; ++y)
    for (int x = 0; x < kPlaneWidth; ++x) count += g.At(x, y) != 0;
  return count;
}

TEST(GraphicsPlaneTest, HorizontalLineIncludesBothEnds) {
  GraphicsPlane g;
  g.DrawLine(100, 95, 539, 95, 5);
  EXPECT_EQ(g.At(100, 95), 5);
  EXPECT_EQ(g.At(539, 95), 5);
  EXPECT_EQ(g.At(99, 95), 0);
  EXPECT_EQ(g.At(540, 95), 0);
  EXPECT_EQ(LitPixels(g), 440);
}

TEST(GraphicsPlaneTest, DiagonalLineRunsFromPointToPoint) {
  GraphicsPlane g;
  g.DrawLine(10, 10, 20, 15, 2);
  EXPECT_EQ(g.At(10, 10), 2);
  EXPECT_EQ(g.At(20, 15), 2);
  EXPECT_EQ(LitPixels(g), 11);
}

TEST(GraphicsPlaneTest, LinesAreClippedToThePlane) {
  GraphicsPlane g;
  g.DrawLine(-100, 399, 700, 399, 3);
  EXPECT_EQ(LitPixels(g), 640);
  g.DrawLine(-5, -5, -1, 500, 3);  // wholly outside
  g.DrawLine(-32768, -32768, 32767, 32767, 4);
  EXPECT_EQ(g.At(0, 0), 4);
  EXPECT_EQ(g.At(399, 399), 4);
}

TEST(GraphicsPlaneTest, BoxCornersInEitherOrderDrawTheSameOutline) {
  GraphicsPlane a, b;
  a.DrawBox(100, 300, 539, 15, 6);
  b.DrawBox(539, 15, 100, 300, 6);
  for (int y = 0; y < kPlaneHeight; ++y)
    for (int x = 0; x < kPlaneWidth; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
  EXPECT_EQ(a.At(100, 15), 6);
  EXPECT_EQ(a.At(539, 300), 6);
  EXPECT_EQ(a.At(300, 15), 6);
  EXPECT_EQ(a.At(100, 200), 6);
  EXPECT_EQ(a.At(300, 200), 0);  // not filled
  EXPECT_EQ(LitPixels(a), 2 * 440 + 2 * 284);
}

// The pixels of the top-left corner of a plane, a row of text each: "#"
// lit, "." not.
std::vector<std::string> Corner(const GraphicsPlane& g, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string& row = rows.emplace_back();
    for (int x = 0; x < width; ++x) row += g.At(x, y) != 0 ? '#' : '.';
  }
  return rows;
}

// Lines drawn by hand on squared paper: each column (or row, for a steep
// line) lit at the pixel nearest the true line, y = 3x/7 or x = 3y/7 here;
// where the true line passes half-way between two pixels, the one nearer
// the end point the line is drawn to.
TEST(GraphicsPlaneTest, LinesLightThePixelsNearestTheTrueLine) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::string> corner;
  };
  const Case cases[] = {
      {0, 0, 7, 3, {"##......", "..##....", "....##..", "......##"}},
      {7, 3, 0, 0, {"##......", "..##....", "....##..", "......##"}},
      {0, 0, 3, 7, {"#...", "#...", ".#..", ".#..", "..#.", "..#.", "...#", "...#"}},
      {0, 3, 7, 0, {"......##", "....##..", "..##....", "##......"}},
      // y = x/4 is half-way at x = 2.
      {0, 0, 4, 1, {"##...", "..###"}},
      {4, 1, 0, 0, {"###..", "...##"}},
      {2, 0, 2, 2, {"..#..", "..#..", "..#.."}},
      {3, 1, 3, 1, {".....", "...#."}},
  };
  for (const Case& c : cases) {
    GraphicsPlane g;
    g.DrawLine(c.x1, c.y1, c.x2, c.y2, 7);
    auto width = static_cast<int>(c.corner.front().size());
    EXPECT_EQ(Corner(g, width, static_cast<int>(c.corner.size())), c.corner)
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    int lit = 0;
    for (const std::string& row : c.corner)
      for (char pixel : row) lit += pixel == '#';
    EXPECT_EQ(LitPixels(g), lit) << "nothing lit outside the corner";
  }
}

// A plane that clears and draws every pixel the plain way: each step of the
// textbook Bresenham loop, checked against the plane's bounds.
struct PlainPlane {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kPlaneWidth * kPlaneHeight);
  void Clear() { std::fill(pixels.begin(), pixels.end(), 0); }
  void Line(int x1, int y1, int x2, int y2, std::uint8_t color) {
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    for (int error = dx + dy;;) {
      if (x1 >= 0 && x1 < kPlaneWidth && y1 >= 0 && y1 < kPlaneHeight)
        pixels[y1 * kPlaneWidth + x1] = color;
      if (x1 == x2 && y1 == y2) return;
      int e2 = 2 * error;
      if (e2 >= dy) {
        error += dy;
        x1 += sx;
      }
      if (e2 <= dx) {
        error += dx;
        y1 += sy;
      }
    }
  }
};

// Random lines (straight, slanted, partly or wholly off the plane) and
// clears, some after more lines than the plane logs: after every step each
// pixel matches the plain plane, and every band whose pixels changed shows a
// new version.
TEST(GraphicsPlaneTest, DrawingAndClearingMatchThePlainPlaneAndMarkTheChangedBands) {
  std::mt19937 random(15);
  auto coordinate = [&](int size) {
    return std::uniform_int_distribution<int>(-size / 4, size + size / 4)(random);
  };
  GraphicsPlane plane;
  PlainPlane plain;
  std::vector<std::uint8_t> before = plain.pixels;
  std::array<std::uint64_t, GraphicsPlane::kBands> seen{};
  for (int step = 0; step < 3000; ++step) {
    int kind = std::uniform_int_distribution<int>(0, 99)(random);
    // Clears are rarer late in the run, so that the line log overflows.
    if (kind < (step < 1500 ? 8 : 1)) {
      plane.Clear();
      plain.Clear();
    } else {
      int x1 = coordinate(kPlaneWidth), y1 = coordinate(kPlaneHeight);
      int x2 = kind % 3 == 0 ? x1 : coordinate(kPlaneWidth);
      int y2 = kind % 3 == 1 ? y1 : coordinate(kPlaneHeight);
      auto color = static_cast<std::uint8_t>(1 + kind % 7);
      plane.DrawLine(x1, y1, x2, y2, color);
      plain.Line(x1, y1, x2, y2, color);
    }
    for (int y = 0; y < kPlaneHeight; ++y) {
      bool band_changed = false;
      for (int x = 0; x < kPlaneWidth; ++x) {
        std::uint8_t want = plain.pixels[y * kPlaneWidth + x];
        ASSERT_EQ(plane.At(x, y), want) << "step " << step << " at " << x << "," << y;
        band_changed = band_changed || before[y * kPlaneWidth + x] != want;
      }
      if (band_changed) {
        ASSERT_NE(plane.band_version(y / kCellHeight), seen[y / kCellHeight])
            << "step " << step << " row " << y;
      }
    }
    for (int band = 0; band < GraphicsPlane::kBands; ++band) seen[band] = plane.band_version(band);
    before = plain.pixels;
  }
}

}  // namespace
}  // namespace savings
