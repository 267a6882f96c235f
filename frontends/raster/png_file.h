// PNG files of the 640x400 picture: written for PrintScreen, the README's
// pictures and the tests, and read back by the tests.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "frontends/raster/rasteriser.h"

namespace savings {

// Writes the picture as an 8-bit RGB PNG; false if the file cannot be written.
bool WritePng(const RasterPicture& picture, std::FILE* file);
bool WritePng(const RasterPicture& picture, const std::string& path);

// Reads a 640x400 PNG back; nullopt for any other file.
std::optional<RasterPicture> ReadPng(const std::string& path);

}  // namespace savings
