// The icon tool as a build uses it: run the real executable into a temporary
// folder, read its PNG files back and look at the frame, the star and the
// resampling.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontends/raster/png_file.h"
#include "testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Pixel {
  int r, g, b;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

void PrintTo(const Pixel& p, std::ostream* os) {
  *os << "(" << p.r << "," << p.g << "," << p.b << ")";
}

Pixel At(const savings::RgbImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[static_cast<std::size_t>(y * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

constexpr Pixel kBlack{0, 0, 0}, kYellow{255, 255, 0}, kCyan{0, 255, 255}, kWhite{255, 255, 255};

class MakeIconsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  // The tool's exit code, run with the given arguments after OUTDIR.
  int Run(const std::string& outdir, const std::string& args) {
    std::string command = std::string(MAKE_ICONS) + " " + outdir + " " + args + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  savings::RgbImage Icon(int size) {
    auto image = savings::ReadRgbPng(dir_ + "/savings-" + std::to_string(size) + ".png");
    EXPECT_TRUE(image.has_value()) << "no icon of size " << size;
    return image.value_or(savings::RgbImage{});
  }

  savings::TempFolder folder_{"make_icons_test"};
  const std::string& dir_ = folder_.path();
};

TEST_F(MakeIconsTest, WritesOneFileOfEachSizeAskedFor) {
  ASSERT_EQ(Run(dir_, "16 32 48 64 128 256 192 512"), 0);
  for (int size : {16, 32, 48, 64, 128, 256, 192, 512}) {
    savings::RgbImage icon = Icon(size);
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 8);
}

// At 32 pixels, one pixel of the icon is one pixel of the plane: a yellow
// outer line, a black gap, a cyan inner line, then black around a white star
// that keeps 8 pixels from every side.
TEST_F(MakeIconsTest, TheOriginalIsTheDoubleFrameAroundTheStar) {
  ASSERT_EQ(Run(dir_, "32"), 0);
  savings::RgbImage icon = Icon(32);
  ASSERT_EQ(icon.width, 32);
  const Pixel ring[] = {kYellow, kBlack, kCyan, kBlack};
  for (int d = 0; d < 4; ++d) {
    for (int i = d; i < 32 - d; ++i) {
      SCOPED_TRACE("ring " + std::to_string(d) + " at " + std::to_string(i));
      EXPECT_EQ(At(icon, i, d), ring[d]);
      EXPECT_EQ(At(icon, i, 31 - d), ring[d]);
      EXPECT_EQ(At(icon, d, i), ring[d]);
      EXPECT_EQ(At(icon, 31 - d, i), ring[d]);
    }
  }
  int white = 0;
  for (int y = 4; y < 28; ++y) {
    for (int x = 4; x < 28; ++x) {
      Pixel p = At(icon, x, y);
      bool inside_star_cell = x >= 8 && x < 24 && y >= 8 && y < 24;
      if (p == kWhite) ++white;
      if (inside_star_cell) {
        EXPECT_TRUE(p == kWhite || p == kBlack) << "at " << x << "," << y;
      } else {
        EXPECT_EQ(p, kBlack) << "at " << x << "," << y;
      }
    }
  }
  // A star, not a dot and not a filled box.
  EXPECT_GT(white, 40);
  EXPECT_LT(white, 16 * 16 - 40);
}

// Whole multiples are exact enlargements; 16 averages each 2x2 block.
TEST_F(MakeIconsTest, SizesAreResampledFromTheOriginal) {
  ASSERT_EQ(Run(dir_, "32 64 16 48"), 0);
  savings::RgbImage original = Icon(32), twice = Icon(64), half = Icon(16), larger = Icon(48);
  ASSERT_EQ(twice.width, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(twice, x, y), At(original, x / 2, y / 2));
  }
  ASSERT_EQ(half.width, 16);
  // Three yellow pixels of the outer line and one black one of the gap.
  EXPECT_EQ(At(half, 0, 0), (Pixel{191, 191, 0}));
  // The gap and the cyan line: half of each.
  EXPECT_EQ(At(half, 1, 8), (Pixel{0, 128, 128}));
  // At 48 the first pixel covers two thirds of the yellow line.
  ASSERT_EQ(larger.width, 48);
  EXPECT_EQ(At(larger, 0, 24), kYellow);
}

TEST_F(MakeIconsTest, RefusesBadArguments) {
  EXPECT_EQ(Run(dir_, ""), 2);
  EXPECT_EQ(Run(dir_, "0"), 2);
  EXPECT_EQ(Run(dir_, "16x"), 2);
  EXPECT_EQ(Run(dir_, "-16"), 2);
  EXPECT_EQ(Run(dir_, "100000"), 2);
  EXPECT_EQ(Run(dir_ + "/missing", "16"), 1);
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
