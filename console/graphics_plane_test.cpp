// Lines, clipping and the box outline.
#include "console/graphics_plane.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace savings
