// The page writer as the browser build uses it: the real executable run on a
// small template, its SVG's rectangles painted back into a picture that must
// be the rasteriser's picture of the program's first frame, pixel for pixel,
// and the mirror's rows; a template without its markers is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "console/scripted_platform.h"
#include "frontends/raster/rasteriser.h"
#include "program/program.h"
#include "testing/temp_folder.h"

namespace {

using savings::RasterPicture;
using savings::Rgb;

class FirstFramePageTest : public testing::Test {
 protected:
  // The tool's exit code on a template of `text`; the page it wrote in page_.
  int Run(const std::string& text) {
    std::string in = folder_.path() + "/in.html", out = folder_.path() + "/out.html";
    std::ofstream(in, std::ios::binary) << text;
    std::string command = std::string(FIRST_FRAME_PAGE) + " " + in + " " + out + " 2>/dev/null";
    int status = std::system(command.c_str());
    std::ifstream written(out, std::ios::binary);
    std::stringstream read;
    read << written.rdbuf();
    page_ = read.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  savings::TempFolder folder_{"first_frame_page_test"};
  std::string page_;
};

// The program's first frame as the rasteriser draws it.
RasterPicture FirstFrame() {
  savings::ScriptedPlatform platform;
  std::optional<RasterPicture> picture;
  platform.on_wait = [&](const savings::Console& console) {
    if (!picture) savings::Rasterise(console, picture.emplace());
  };
  savings::Console console(platform);
  savings::RunProgram(console);
  return picture.value_or(RasterPicture{});
}

int Hex(const std::string& two) { return std::stoi(two, nullptr, 16); }

// The SVG painted: its black ground (a fresh picture is black), then each
// path's rectangles in the path's colour. Each rectangle must be
// "Mx yhWvHh-Wz".
RasterPicture Painted(const std::string& svg, int& rectangles) {
  RasterPicture picture;
  EXPECT_NE(svg.find("<rect width=\"640\" height=\"400\"/>"), std::string::npos);
  const std::regex path("<path fill=\"#(..)(..)(..)\" d=\"([^\"]*)\"/>");
  const std::regex rectangle("M(\\d+) (\\d+)h(\\d+)v(\\d+)h-(\\d+)z");
  rectangles = 0;
  for (std::sregex_iterator p(svg.begin(), svg.end(), path), end; p != end; ++p) {
    Rgb color{static_cast<std::uint8_t>(Hex((*p)[1])), static_cast<std::uint8_t>(Hex((*p)[2])),
              static_cast<std::uint8_t>(Hex((*p)[3]))};
    std::string d = (*p)[4];
    std::size_t covered = 0;
    for (std::sregex_iterator r(d.begin(), d.end(), rectangle); r != end; ++r) {
      int x = std::stoi((*r)[1]), y = std::stoi((*r)[2]), w = std::stoi((*r)[3]),
          h = std::stoi((*r)[4]);
      EXPECT_EQ(std::stoi((*r)[5]), w);
      EXPECT_LE(x + w, RasterPicture::kWidth);
      EXPECT_LE(y + h, RasterPicture::kHeight);
      for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) picture.Set(xx, yy, color);
      covered += r->length();
      ++rectangles;
    }
    EXPECT_EQ(covered, d.size()) << "a path holds more than rectangles";
  }
  return picture;
}

TEST_F(FirstFramePageTest, ThePictureIsTheProgramsFirstFrameAndTheMirrorItsText) {
  ASSERT_EQ(Run("<p>before</p><!-- first frame --><div id=\"m\"><!-- screen text --></div>"), 0);
  ASSERT_EQ(page_.rfind("<p>before</p><svg id=\"first-frame\" data-first-frame ", 0), 0u) << page_;
  std::size_t svg_end = page_.find("</svg>");
  ASSERT_NE(svg_end, std::string::npos);
  int rectangles = 0;
  RasterPicture painted = Painted(page_.substr(0, svg_end), rectangles);
  RasterPicture expected = FirstFrame();
  int different = 0;
  for (int y = 0; y < RasterPicture::kHeight; ++y)
    for (int x = 0; x < RasterPicture::kWidth; ++x)
      different += !(painted.At(x, y) == expected.At(x, y));
  EXPECT_EQ(different, 0);
  EXPECT_GT(rectangles, 100);  // the menu's frame and its text, not an empty picture
  // Twenty-five rows, the menu's own words among them, blank rows empty.
  std::string rows = page_.substr(page_.find("<div id=\"m\">") + 12);
  std::size_t count = 0;
  for (std::size_t at = rows.find("<div>"); at != std::string::npos;
       at = rows.find("<div>", at + 1))
    ++count;
  EXPECT_EQ(count, 25u);
  EXPECT_NE(rows.find("<div>"), std::string::npos);
  EXPECT_NE(rows.find("処理番号を選択して下さい"), std::string::npos) << rows;
  EXPECT_EQ(rows.rfind("<div></div><div></div>", 0), 0u) << rows;  // rows 1 and 2 are blank
}

TEST_F(FirstFramePageTest, ATemplateWithoutEachMarkerOnceIsRefused) {
  for (const char* text : {"<!-- first frame -->", "<!-- screen text -->",
                           "<!-- first frame --><!-- first frame --><!-- screen text -->"}) {
    EXPECT_EQ(Run(text), 1) << text;
  }
}

}  // namespace
