// Writes the page with the program's first frame already in it: the main
// menu as the rasteriser draws it, made an inline SVG (a black ground and one
// path of rectangles per other colour, no script, no style), and the
// screen's text rows in the text mirror, so that both are there from the
// page's first paint, before the program runs. The page hides the picture
// once the program draws its own first frame on the canvas.
// Usage: first_frame_page TEMPLATE.html OUT.html; the template holds the
// markers "<!-- first frame -->" and "<!-- screen text -->".
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "frontends/raster/rasteriser.h"
#include "program/program.h"

namespace savings {
namespace {

constexpr std::string_view kPictureMarker = "<!-- first frame -->";
constexpr std::string_view kTextMarker = "<!-- screen text -->";

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// The pixels of one colour as rectangles: runs along each row, a run that
// the next row repeats at the same place made one taller rectangle.
std::string PathOf(const RasterPicture& picture, Rgb color) {
  std::string path;
  // (x, width) -> the row the rectangle began on
  std::map<std::pair<int, int>, int> open;
  auto emit = [&](int x, int width, int top, int bottom) {
    path += "M" + std::to_string(x) + " " + std::to_string(top) + "h" + std::to_string(width) +
            "v" + std::to_string(bottom - top) + "h-" + std::to_string(width) + "z";
  };
  for (int y = 0; y <= RasterPicture::kHeight; ++y) {
    std::map<std::pair<int, int>, int> next;
    for (int x = 0; y < RasterPicture::kHeight && x < RasterPicture::kWidth;) {
      if (!(picture.At(x, y) == color)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < RasterPicture::kWidth && picture.At(end, y) == color) ++end;
      auto run = std::pair(x, end - x);
      auto found = open.find(run);
      next[run] = found == open.end() ? y : found->second;
      if (found != open.end()) open.erase(found);
      x = end;
    }
    for (const auto& [run, top] : open) emit(run.first, run.second, top, y);
    open = std::move(next);
  }
  return path;
}

std::string Svg(const RasterPicture& picture) {
  std::string svg =
      "<svg id=\"first-frame\" data-first-frame xmlns=\"http://www.w3.org/2000/svg\" "
      "viewBox=\"0 0 640 400\" width=\"640\" height=\"400\" shape-rendering=\"crispEdges\" "
      "aria-hidden=\"true\" focusable=\"false\"><rect width=\"640\" height=\"400\"/>";
  for (std::size_t i = 1; i < kPalette.size(); ++i) {
    std::string path = PathOf(picture, kPalette[i]);
    if (!path.empty()) svg += "<path fill=\"" + Hex(kPalette[i]) + "\" d=\"" + path + "\"/>";
  }
  return svg + "</svg>";
}

// Text as an element's content: "&" and "<" are the two characters that
// could start markup there.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else {
      out += c;
    }
  }
  return out;
}

// The mirror's rows, one element each, as screen.js fills them.
std::string Rows(const std::string& text) {
  std::string rows;
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; count < kRows && std::getline(lines, line); ++count)
    rows += "<div>" + Escaped(line) + "</div>";
  for (; count < kRows; ++count) rows += "<div></div>";
  return rows;
}

bool Replace(std::string& page, std::string_view marker, const std::string& with) {
  std::size_t at = page.find(marker);
  if (at == std::string::npos || page.find(marker, at + 1) != std::string::npos) return false;
  page.replace(at, marker.size(), with);
  return true;
}

}  // namespace
}  // namespace savings

int main(int argc, char** argv) {
  using namespace savings;
  if (argc != 3) {
    std::fprintf(stderr, "usage: first_frame_page TEMPLATE.html OUT.html\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    std::fprintf(stderr, "first_frame_page: cannot read %s\n", argv[1]);
    return 1;
  }
  // The program's first wait for a key: its main menu, with no key typed.
  ScriptedPlatform platform;
  std::optional<RasterPicture> picture;
  std::string text;
  platform.on_wait = [&](const Console& console) {
    if (picture) return;
    picture.emplace();
    Rasterise(console, *picture);
    text = ScreenText(console.text());
  };
  Console console(platform);
  RunProgram(console);
  if (!picture) {
    std::fprintf(stderr, "first_frame_page: the program drew no frame\n");
    return 1;
  }
  if (!Replace(page, kPictureMarker, Svg(*picture)) || !Replace(page, kTextMarker, Rows(text))) {
    std::fprintf(stderr, "first_frame_page: %s needs each marker once\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  if (!(out << page) || !out.flush()) {
    std::fprintf(stderr, "first_frame_page: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
