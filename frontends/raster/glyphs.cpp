// Looks characters up in the generated glyph table.
#include "frontends/raster/glyphs.h"

#include <algorithm>
#include <iterator>

namespace savings {

namespace {

// Sorted by code, as the generator writes them.
constexpr GlyphBitmap kGlyphs[] = {
#include "generated/glyph_table.inc"
};

// An outline one pixel inside the cell, so that neighbouring boxes stay apart.
constexpr GlyphBitmap MakeBox(SjisCode code, std::uint16_t edge, std::uint16_t sides) {
  GlyphBitmap box{code, {}};
  for (std::size_t y = 2; y < 14; ++y) box.rows[y] = sides;
  box.rows[1] = edge;
  box.rows[14] = edge;
  return box;
}

constexpr GlyphBitmap kNarrowBox = MakeBox(0, 0x7E00, 0x4200);
constexpr GlyphBitmap kWideBox = MakeBox(0, 0x7FFE, 0x4002);

const GlyphBitmap* Find(SjisCode code) {
  const GlyphBitmap* it =
      std::lower_bound(std::begin(kGlyphs), std::end(kGlyphs), code,
                       [](const GlyphBitmap& g, SjisCode c) { return g.code < c; });
  return it != std::end(kGlyphs) && it->code == code ? it : nullptr;
}

}  // namespace

const GlyphBitmap& GlyphOf(SjisCode code) {
  if (const GlyphBitmap* glyph = Find(code)) return *glyph;
  return IsTwoByte(code) ? kWideBox : kNarrowBox;
}

bool HasGlyph(SjisCode code) { return Find(code) != nullptr; }

}  // namespace savings
