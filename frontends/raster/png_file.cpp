// The PNG files, through libpng's simplified interface.
#include "frontends/raster/png_file.h"

#include <png.h>

#include <algorithm>

namespace savings {

namespace {

// libpng requires the structure to be zeroed and its version set before use. The RGB format means
// three 8-bit components a pixel, without alpha.
png_image RgbHeader(int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return image;
}

bool WriteRgb(const std::uint8_t* rgb, int width, int height, int pitch, std::FILE* file) {
  png_image image = RgbHeader(width, height);
  // The 0 asks for no conversion to 8 bits, as the data already has that depth; the null is the
  // colour map, which RGB does not use.
  bool ok = png_image_write_to_stdio(&image, file, 0, rgb, pitch, nullptr);
  png_image_free(&image);
  return ok;
}

bool WriteRgbFile(const std::uint8_t* rgb, int width, int height, int pitch,
                  const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = WriteRgb(rgb, width, height, pitch, file);
  // fclose comes first in the expression so that the file is closed even after a failed write. Its
  // result counts because buffered bytes may reach the disk only then, and that can fail.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

// The stream stays open and remains the caller's to close.
bool WritePng(const RasterPicture& picture, std::FILE* file) {
  return WriteRgb(picture.data(), RasterPicture::kWidth, RasterPicture::kHeight,
                  RasterPicture::kPitch, file);
}

bool WritePng(const RasterPicture& picture, const std::string& path) {
  return WriteRgbFile(picture.data(), RasterPicture::kWidth, RasterPicture::kHeight,
                      RasterPicture::kPitch, path);
}

std::vector<std::uint8_t> PngBytes(const RasterPicture& picture) {
  png_image image = RgbHeader(RasterPicture::kWidth, RasterPicture::kHeight);
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> bytes;
  // The first call measures, the second writes.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.data(), RasterPicture::kPitch,
                                nullptr)) {
    // The measuring call has stored the needed length in size, which the second call takes as the
    // capacity of the buffer.
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.data(),
                                   RasterPicture::kPitch, nullptr))
      bytes.clear();
    // The second call sets size to the bytes written, so surplus room is cut off. After a failure
    // the vector is empty, and the minimum keeps it so.
    bytes.resize(std::min<std::size_t>(bytes.size(), size));
  }
  png_image_free(&image);
  return bytes;
}

bool WritePng(const RgbImage& image, const std::string& path) {
  // libpng sees only a pointer and a pitch, so the buffer length is checked here: a 2x2 image must
  // hold exactly 12 bytes. The cast comes first so that the product is computed as size_t.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
    return false;
  }
  return WriteRgbFile(image.rgb.data(), image.width, image.height, image.width * 3, path);
}

std::optional<RgbImage> ReadRgbPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Set after the header is read, since that call fills in the file's own format; the new value
  // makes libpng convert the pixels to RGB.
  image.format = PNG_FORMAT_RGB;
  RgbImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.rgb.resize(static_cast<std::size_t>(result.width) * result.height * 3);
  // png_image_finish_read releases libpng's state whether it succeeds or fails, so neither path
  // calls png_image_free.
  if (!png_image_finish_read(&image, nullptr, result.rgb.data(), result.width * 3, nullptr)) {
    return std::nullopt;
  }
  return result;
}

std::optional<RasterPicture> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // The picture's buffer has a fixed size, so the dimensions must match before any pixels are
  // decoded into it.
  if (image.width != RasterPicture::kWidth || image.height != RasterPicture::kHeight) {
    // This exit never reaches png_image_finish_read, so the state opened by the header read is
    // freed by hand.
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
