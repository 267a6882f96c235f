// PNG files of the 640x400 picture: written for PrintScreen, the README's
// pictures and the tests, and read back by the tests; and RGB images of any
// size, for the icons.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "frontends/raster/rasteriser.h"

namespace savings {

// Writes the picture as an 8-bit RGB PNG; false if the file cannot be written.
bool WritePng(const RasterPicture& picture, std::FILE* file);
bool WritePng(const RasterPicture& picture, const std::string& path);
// The same file's bytes, for a caller that writes them itself; empty if
// libpng fails.
std::vector<std::uint8_t> PngBytes(const RasterPicture& picture);

// Reads a 640x400 PNG back; nullopt for any other file.
std::optional<RasterPicture> ReadPng(const std::string& path);

// An RGB image of any size, three bytes a pixel, rows top to bottom.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

bool WritePng(const RgbImage& image, const std::string& path);
std::optional<RgbImage> ReadRgbPng(const std::string& path);

}  // namespace savings
