// The glyphs of the Shift-JIS character set, embedded at build time: 8x16 for
// one-byte characters, 16x16 for two-byte ones, and a visible replacement box
// for a character that has no glyph.
#pragma once

#include <array>
#include <cstdint>

#include "console/shift_jis.h"

namespace savings {

struct GlyphBitmap {
  SjisCode code;
  // One word per pixel row, top first; bit 15 is the leftmost pixel. A
  // one-byte character uses bits 15-8 only.
  std::array<std::uint16_t, 16> rows;
};

// The glyph of a character, or the replacement box of its width.
const GlyphBitmap& GlyphOf(SjisCode code);

// Whether the font has a glyph of its own for the character.
bool HasGlyph(SjisCode code);

}  // namespace savings
