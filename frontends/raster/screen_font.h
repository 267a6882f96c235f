// The screen's font: the glyph of every Shift-JIS character, embedded at
// build time, 8x16 for one-byte characters and 16x16 for two-byte ones, and
// a visible replacement box for a character that has no glyph.
//
// The browser build embeds only the glyphs of the program's own texts
// (SAVINGS_FONT_SUBSET); the page loads the rest of the font when a
// character first needs it, and hands it over with AddGlyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/shift_jis.h"
#include "console/text_screen.h"

namespace savings {

// A glyph's 16 pixel rows, top first: one byte a row (bit 7 the leftmost
// pixel) for a one-byte character, two bytes a row, left half first, for a
// two-byte one.
class Glyph {
 public:
  constexpr Glyph(const std::uint8_t* bytes, bool wide) : bytes_(bytes), wide_(wide) {}

  // The rows of one cell half: the eight pixels of row y (bit 7 the
  // leftmost) are rows[y * stride]. A one-byte glyph has nothing in a right
  // half.
  struct Half {
    const std::uint8_t* rows;
    int stride;
  };
  Half HalfOf(CellPart part) const {
    static constexpr std::uint8_t kBlank[16] = {};
    if (!wide_) return {part == CellPart::kRight ? kBlank : bytes_, 1};
    return {bytes_ + (part == CellPart::kRight ? 1 : 0), 2};
  }

  // The eight pixels of row `y` in the cell half `part`, bit 7 the leftmost.
  std::uint8_t Bits(CellPart part, int y) const {
    Half half = HalfOf(part);
    return half.rows[y * half.stride];
  }
  // Row `y` as 16 pixels, bit 15 the leftmost; a one-byte glyph uses bits 15-8.
  std::uint16_t Row(int y) const {
    return static_cast<std::uint16_t>(Bits(CellPart::kLeft, y) << 8 | Bits(CellPart::kRight, y));
  }

 private:
  const std::uint8_t* bytes_;
  bool wide_;
};

// The glyph of a character, or the replacement box of its width.
Glyph GlyphOf(SjisCode code);

// Whether the font has a glyph of its own for the character.
bool HasGlyph(SjisCode code);

// Whether the glyph of every character is at hand: always, unless the build
// embeds only part of the font and the rest has not been added.
bool FontComplete();

// Whether the character's glyph (or its lack of one) is known without the
// rest of the font.
bool GlyphAtHand(SjisCode code);

// Adds the rest of the font from its file ("SJF1", then each glyph's code,
// two bytes little-endian, and its 16 or 32 bytes); false, adding nothing,
// for a file that is not one.
bool AddGlyphs(std::span<const std::uint8_t> file);

}  // namespace savings
