// Writes the program's icon at the sizes asked for: the title's star inside
// the menus' double frame (yellow outside, cyan inside), drawn on the console
// model and rasterised by the program's own rasteriser, then resampled from
// its 32x32 original by averaging the area that each icon pixel covers (so
// that 64, 128, 256 and 512 are exact enlargements and 16 a clean halving).
//
// Usage: make_icons OUTDIR SIZE...   writes OUTDIR/savings-SIZE.png for each
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "frontends/raster/png_file.h"
#include "frontends/raster/rasteriser.h"

namespace {

// The original: 32x32 pixels of the plane, its top left corner at the
// second text row's middle, so that the star (a two-cell character at row 2,
// columns 2-3) sits 8 pixels in from every side.
constexpr int kOriginalSize = 32;
constexpr int kLeft = 0;
constexpr int kTop = 8;
constexpr int kYellow = 6;
constexpr int kCyan = 3;
constexpr int kMaxSize = 1024;

savings::RgbImage DrawOriginal() {
  savings::ScriptedPlatform platform;
  savings::Console console(platform);
  console.ClearScreen();
  console.MoveCursor(2, 2);
  console.PutText(savings::ProgramText("★"), savings::Ending::kNone);
  const int right = kLeft + kOriginalSize - 1, bottom = kTop + kOriginalSize - 1;
  console.DrawBox(kLeft, kTop, right, bottom, kYellow);
  console.DrawBox(kLeft + 2, kTop + 2, right - 2, bottom - 2, kCyan);
  savings::RasterPicture picture;
  savings::Rasterise(console, picture);

  savings::RgbImage original{kOriginalSize, kOriginalSize, {}};
  for (int y = 0; y < kOriginalSize; ++y) {
    for (int x = 0; x < kOriginalSize; ++x) {
      savings::Rgb c = picture.At(kLeft + x, kTop + y);
      original.rgb.insert(original.rgb.end(), {c.r, c.g, c.b});
    }
  }
  return original;
}

// Each pixel of the result is the mean of the original's pixels under it,
// each weighted by the part of it that is covered.
savings::RgbImage Resample(const savings::RgbImage& from, int size) {
  savings::RgbImage to{size, size, {}};
  to.rgb.reserve(static_cast<std::size_t>(size) * size * 3);
  const double step = static_cast<double>(from.width) / size;
  auto overlap = [](double a0, double a1, double b0, double b1) {
    double lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
    return hi > lo ? hi - lo : 0.0;
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double x0 = x * step, x1 = x0 + step, y0 = y * step, y1 = y0 + step;
      double sum[3] = {0, 0, 0}, area = 0;
      for (int sy = static_cast<int>(y0); sy < from.height && sy < y1; ++sy) {
        for (int sx = static_cast<int>(x0); sx < from.width && sx < x1; ++sx) {
          const double w = overlap(x0, x1, sx, sx + 1) * overlap(y0, y1, sy, sy + 1);
          const std::uint8_t* p = &from.rgb[static_cast<std::size_t>(sy * from.width + sx) * 3];
          for (int i = 0; i < 3; ++i) sum[i] += w * p[i];
          area += w;
        }
      }
      for (double s : sum) to.rgb.push_back(static_cast<std::uint8_t>(s / area + 0.5));
    }
  }
  return to;
}

bool ParseSize(std::string_view text, int& size) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc() && end == text.data() + text.size() && size >= 1 && size <= kMaxSize;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
    return 2;
  }
  const std::string directory = argv[1];
  const savings::RgbImage original = DrawOriginal();
  for (int i = 2; i < argc; ++i) {
    int size = 0;
    if (!ParseSize(argv[i], size)) {
      std::fprintf(stderr, "make_icons: %s is not a size from 1 to %d\n", argv[i], kMaxSize);
      return 2;
    }
    const std::string path = directory + "/savings-" + std::to_string(size) + ".png";
    if (!savings::WritePng(Resample(original, size), path)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
