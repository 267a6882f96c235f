// The font as the browser build has it: only the glyphs of the program's own
// texts embedded, and the rest added from the generated file, after which
// every glyph is the one the full table (the native programs') holds.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/shift_jis.h"
#include "frontends/raster/screen_font.h"

namespace savings {
namespace {

namespace full {
#include "generated/glyph_table.inc"
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Runs first (tests run in the order written): the font as the page has
// it before the rest arrives, and
// files that are not the rest of the font, each refused without a trace.
TEST(ScreenFontSubsetTest, BeforeTheRestOnlyTheProgramsCharactersAreAtHand) {
  EXPECT_FALSE(FontComplete());
  for (const char* text : {"預", "貯", "％", "円", "★", "ｱ", "A", "－"}) {
    SjisCode code = CharacterAt(Utf8ToSjis(text), 0).code;
    EXPECT_TRUE(GlyphAtHand(code)) << text;
    EXPECT_TRUE(HasGlyph(code)) << text;
  }
  for (const char* text : {"漢", "海", "Ж"}) {
    SjisCode code = CharacterAt(Utf8ToSjis(text), 0).code;
    EXPECT_FALSE(GlyphAtHand(code)) << text;
    EXPECT_FALSE(HasGlyph(code)) << text;
  }
  std::vector<std::uint8_t> wide_cut(Bytes("SJF1\x40\x81"));
  wide_cut.resize(wide_cut.size() + 16);  // a two-byte glyph needs 32
  std::vector<std::uint8_t> unordered(Bytes("SJF1\x41\x81"));
  unordered.resize(unordered.size() + 32);
  unordered.insert(unordered.end(), {0x40, 0x81});
  unordered.resize(unordered.size() + 32);
  for (const std::vector<std::uint8_t>& file :
       {Bytes(""), Bytes("SJF"), Bytes("SJF2"), Bytes("SJF1\x41"), wide_cut, unordered}) {
    EXPECT_FALSE(AddGlyphs(file)) << file.size();
    EXPECT_FALSE(FontComplete());
  }
}

TEST(ScreenFontSubsetTest, WithTheRestEveryGlyphIsTheFullTables) {
  ASSERT_TRUE(AddGlyphs(ReadFile(GLYPHS_BIN)));
  EXPECT_TRUE(FontComplete());
  int compared = 0;
  for (std::size_t i = 0; i < std::size(full::kNarrowCodes); ++i, ++compared) {
    Glyph glyph = GlyphOf(full::kNarrowCodes[i]);
    for (int y = 0; y < 16; ++y) {
      ASSERT_EQ(glyph.Bits(CellPart::kWhole, y), full::kNarrowGlyphs[i][y])
          << full::kNarrowCodes[i];
    }
  }
  for (std::size_t i = 0; i < std::size(full::kWideCodes); ++i, ++compared) {
    Glyph glyph = GlyphOf(full::kWideCodes[i]);
    for (int y = 0; y < 16; ++y) {
      ASSERT_EQ(glyph.Bits(CellPart::kLeft, y), full::kWideGlyphs[i][2 * y]) << full::kWideCodes[i];
      ASSERT_EQ(glyph.Bits(CellPart::kRight, y), full::kWideGlyphs[i][2 * y + 1])
          << full::kWideCodes[i];
    }
  }
  EXPECT_GT(compared, 7800);
  // A code the font has no glyph for stays the replacement box.
  EXPECT_FALSE(HasGlyph(0xF040));
  EXPECT_TRUE(GlyphAtHand(0xF040));
}

}  // namespace
}  // namespace savings
