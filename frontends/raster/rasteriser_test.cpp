// The picture of the console: the main menu's double frame, glyphs at their
// cells, text over lines, reverse video, the cursor mark, the replacement box,
// and PNG files read back.
#include "frontends/raster/rasteriser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "frontends/raster/png_file.h"
#include "frontends/raster/screen_font.h"
#include "program/program.h"

namespace savings {
namespace {

constexpr Rgb kBlack = kPalette[0];
constexpr Rgb kCyan = kPalette[3];
constexpr Rgb kYellow = kPalette[6];
constexpr Rgb kWhite = kPalette[7];

struct Screen {
  ScriptedPlatform platform;
  Console console{platform};

  RasterPicture Draw() const {
    RasterPicture picture;
    Rasterise(console, picture);
    return picture;
  }
};

// Whether pixel (x, y) of a cell row's glyph is lit, read from the font.
bool GlyphLit(SjisCode code, CellPart part, int x, int y) {
  std::uint16_t row = GlyphOf(code).Row(y);
  int bit = (part == CellPart::kRight ? 7 : 15) - x;
  return (row >> bit) & 1;
}

// Every pixel of the cell is the ink where the glyph is lit, else `paper`.
void ExpectCell(const RasterPicture& picture, int row, int column, SjisCode code, CellPart part,
                Rgb ink, Rgb paper) {
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      Rgb expected = GlyphLit(code, part, x, y) ? ink : paper;
      ASSERT_EQ(picture.At((column - 1) * 8 + x, (row - 1) * 16 + y), expected)
          << "row " << row << " column " << column << " pixel " << x << "," << y;
    }
  }
}

int LitPixels(SjisCode code, CellPart part) {
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) lit += GlyphLit(code, part, x, y);
  return lit;
}

TEST(RasteriserTest, MainMenuDoubleFrameCornersInTheirColours) {
  ScriptedPlatform platform;
  RasterPicture picture;
  platform.on_wait = [&](const Console& console) { Rasterise(console, picture); };
  Console console(platform);
  RunProgram(console);
  struct {
    int x, y;
    Rgb colour;
  } const cases[] = {
      {150, 12, kYellow}, {489, 12, kYellow}, {150, 300, kYellow}, {489, 300, kYellow},
      {152, 14, kCyan},   {487, 14, kCyan},   {152, 298, kCyan},   {487, 298, kCyan},
      {151, 13, kBlack},  {149, 12, kBlack},  {153, 15, kBlack},   {490, 301, kBlack},
  };
  for (const auto& c : cases) EXPECT_EQ(picture.At(c.x, c.y), c.colour) << c.x << "," << c.y;
  // The title's stars fill their two cells, left and right halves both inked.
  SjisCode star = *UnicodeToSjis(U'★');
  EXPECT_EQ(console.text().At(3, 31).code, star);
  ExpectCell(picture, 3, 31, star, CellPart::kLeft, kWhite, kBlack);
  ExpectCell(picture, 3, 32, star, CellPart::kRight, kWhite, kBlack);
}

TEST(RasteriserTest, HalfWidthAndFullWidthGlyphsAtTheirCells) {
  Screen s;
  s.console.MoveCursor(2, 3);
  s.console.PutText("A", Ending::kNone);
  s.console.MoveCursor(4, 79);
  s.console.SetColor(3);
  s.console.PutText(Utf8ToSjis("預"), Ending::kNone);
  RasterPicture picture = s.Draw();
  ExpectCell(picture, 2, 3, 'A', CellPart::kWhole, kWhite, kBlack);
  SjisCode yo = *UnicodeToSjis(U'預');
  ExpectCell(picture, 4, 79, yo, CellPart::kLeft, kCyan, kBlack);
  ExpectCell(picture, 4, 80, yo, CellPart::kRight, kCyan, kBlack);
  // The neighbours stay blank.
  ExpectCell(picture, 2, 2, ' ', CellPart::kWhole, kWhite, kBlack);
  ExpectCell(picture, 2, 4, ' ', CellPart::kWhole, kWhite, kBlack);
  ExpectCell(picture, 4, 78, ' ', CellPart::kWhole, kWhite, kBlack);
}

TEST(RasteriserTest, TextOverALineAndABlankCellShowingTheLine) {
  Screen s;
  // A rule through the middle of row 6, magenta, under "E" and a blank cell.
  s.console.DrawLine(0, 88, 639, 88, 5);
  s.console.MoveCursor(6, 10);
  s.console.PutText("E ", Ending::kNone);
  RasterPicture picture = s.Draw();
  int lit_on_line = 0;
  for (int x = 0; x < 8; ++x) {
    bool lit = GlyphLit('E', CellPart::kWhole, x, 88 - 80);
    lit_on_line += lit;
    EXPECT_EQ(picture.At(72 + x, 88), lit ? kWhite : kPalette[5]) << x;
  }
  EXPECT_GT(lit_on_line, 0) << "the line should cross the E's middle bar";
  EXPECT_EQ(picture.At(72 + 7, 87), kBlack);
  for (int x = 80; x < 88; ++x) EXPECT_EQ(picture.At(x, 88), kPalette[5]) << x;
}

// The plane's edges keep their colours on every pixel row: a pixel of column
// 80 must not spill into the first pixel of the row below.
TEST(RasteriserTest, EdgeColumnsKeepTheirColoursOnEveryRow) {
  Screen s;
  s.console.DrawLine(0, 0, 0, 399, 6);
  s.console.DrawLine(639, 0, 639, 399, 3);
  RasterPicture picture = s.Draw();
  for (int y = 0; y < 400; ++y) {
    ASSERT_EQ(picture.At(0, y), kYellow) << "row " << y;
    ASSERT_EQ(picture.At(639, y), kCyan) << "row " << y;
  }
}

TEST(RasteriserTest, ReverseVideoInksTheUnlitPixels) {
  Screen s;
  s.console.DrawLine(0, 20, 639, 20, 6);
  s.console.SetColor(3 + 8);
  s.console.MoveCursor(2, 1);
  s.console.PutText("H", Ending::kNone);
  s.console.SetColor(3 + 24);  // reverse and blinking: shown steady
  s.console.PutText("H", Ending::kNone);
  RasterPicture picture = s.Draw();
  for (int column : {1, 2}) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        Rgb under = y == 4 ? kYellow : kBlack;
        Rgb expected = GlyphLit('H', CellPart::kWhole, x, y) ? under : kCyan;
        ASSERT_EQ(picture.At((column - 1) * 8 + x, 16 + y), expected)
            << column << " " << x << "," << y;
      }
    }
  }
}

TEST(RasteriserTest, CursorMarkAsBlockOrLowerHalf) {
  struct {
    CursorMark mark;
    int first_row;  // the first pixel row of the cell that the mark inks
  } const cases[] = {
      {CursorMark::kHidden, 16}, {CursorMark::kBlock, 0}, {CursorMark::kLowerHalf, 8}};
  for (const auto& c : cases) {
    Screen s;
    s.console.MoveCursor(7, 20);
    s.console.set_cursor_mark(c.mark);
    RasterPicture picture = s.Draw();
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(picture.At(152 + x, 96 + y), y >= c.first_row ? kWhite : kBlack)
            << static_cast<int>(c.mark) << " " << x << "," << y;
      }
    }
    EXPECT_EQ(picture.At(151, 111), kBlack);
    EXPECT_EQ(picture.At(160, 111), kBlack);
  }
}

TEST(RasteriserTest, CursorMarkPastTheRowEndStaysOnColumn80) {
  Screen s;
  s.console.MoveCursor(3, 80);
  s.console.PutText(" ", Ending::kNone);
  ASSERT_EQ(s.console.text().cursor_column(), 81);
  s.console.set_cursor_mark(CursorMark::kBlock);
  RasterPicture picture = s.Draw();
  EXPECT_EQ(picture.At(632, 32), kWhite);
  EXPECT_EQ(picture.At(639, 47), kWhite);
}

TEST(RasteriserTest, CharacterWithoutGlyphDrawsAReplacementBox) {
  // 0x80 has no CP932 character; the first user-defined code has no glyph.
  for (SjisCode code : {SjisCode{0x80}, SjisCode{0xF040}}) {
    EXPECT_FALSE(HasGlyph(code)) << code;
    EXPECT_GT(LitPixels(code, CellPart::kLeft), 10) << code;
    EXPECT_EQ(LitPixels(code, CellPart::kRight) > 10, IsTwoByte(code)) << code;
  }
}

TEST(GlyphsTest, EveryTwoByteCharacterOutsideTheUserAreaHasAGlyph) {
  int characters = 0;
  for (unsigned code = 0x8140; code <= 0xFCFC; ++code) {
    bool user_area = code >= 0xF040 && code <= 0xF9FC;
    if (!IsLeadByte(static_cast<std::uint8_t>(code >> 8)) || user_area) continue;
    if (!SjisToUnicode(static_cast<SjisCode>(code))) continue;
    ++characters;
    EXPECT_TRUE(HasGlyph(static_cast<SjisCode>(code))) << std::hex << code;
  }
  EXPECT_GT(characters, 7000);
}

TEST(GlyphsTest, NarrowOnlyCharactersFillBothHalves) {
  // Unifont has only 8x16 forms of these; on screen they are two cells wide.
  for (char32_t cp : {U'★', U'○', U'α', U'Ж', U'※', U'→'}) {
    SjisCode code = *UnicodeToSjis(cp);
    EXPECT_GT(LitPixels(code, CellPart::kLeft), 4) << static_cast<unsigned>(cp);
    EXPECT_GT(LitPixels(code, CellPart::kRight), 4) << static_cast<unsigned>(cp);
  }
  // A horizontal line-drawing character runs across the whole cell pair, so
  // that neighbours join up.
  Glyph line = GlyphOf(*UnicodeToSjis(U'─'));
  bool across = false;
  for (int y = 0; y < 16; ++y) across = across || line.Row(y) == 0xFFFF;
  EXPECT_TRUE(across);
}

TEST(PngFileTest, WrittenPictureReadsBackEqual) {
  Screen s;
  s.console.DrawBox(10, 10, 600, 390, 2);
  s.console.PutText(Utf8ToSjis("預貯金 ABC ｱｲｳ"), Ending::kNone);
  RasterPicture picture = s.Draw();
  // A name of this process's own: other builds on the machine run this test too.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("rasteriser_test_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(WritePng(picture, path.string()));
  std::optional<RasterPicture> back = ReadPng(path.string());
  std::filesystem::remove(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(*back == picture);
  EXPECT_FALSE(ReadPng("/nonexistent/picture.png").has_value());
}

}  // namespace
}  // namespace savings
