// The PNG files, through libpng's simplified interface.
#include "frontends/raster/png_file.h"

#include <png.h>

namespace savings {

namespace {

png_image RgbImage() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = RasterPicture::kWidth;
  image.height = RasterPicture::kHeight;
  image.format = PNG_FORMAT_RGB;
  return image;
}

}  // namespace

bool WritePng(const RasterPicture& picture, std::FILE* file) {
  png_image image = RgbImage();
  bool ok =
      png_image_write_to_stdio(&image, file, 0, picture.data(), RasterPicture::kPitch, nullptr);
  png_image_free(&image);
  return ok;
}

bool WritePng(const RasterPicture& picture, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = WritePng(picture, file);
  return std::fclose(file) == 0 && ok;
}

std::optional<RasterPicture> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  if (image.width != RasterPicture::kWidth || image.height != RasterPicture::kHeight) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  RasterPicture picture;
  if (!png_image_finish_read(&image, nullptr, picture.data(), RasterPicture::kPitch, nullptr)) {
    return std::nullopt;
  }
  return picture;
}

}  // namespace savings
