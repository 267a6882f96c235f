// Rasterise: one pass over the cells, each pixel either a lit glyph pixel in
// the cell's colour or the graphics plane beneath.
#include "frontends/raster/rasteriser.h"

#include <bit>
#include <cstring>

#include "frontends/raster/screen_font.h"

namespace savings {

namespace {

constexpr std::uint8_t kReverseBit = 8;  // colours 8-15 and 24-31

// A colour as the four bytes red, green, blue, 0 in memory: each pixel is one
// four-byte store, whose last byte the next pixel overwrites.
constexpr std::uint32_t Packed(Rgb c) {
  if constexpr (std::endian::native == std::endian::little) {
    return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16;
  } else {
    return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8;
  }
}

constexpr std::array<std::uint32_t, 8> kPacked = [] {
  std::array<std::uint32_t, 8> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = Packed(kPalette[i]);
  return packed;
}();

// The pixel rows of a cell that the cursor mark covers: [first, 16).
int CursorMarkTop(CursorMark mark) { return mark == CursorMark::kLowerHalf ? kCellHeight / 2 : 0; }

void DrawCell(const Console& console, int row, int column, bool has_mark, RasterPicture& picture) {
  const Cell& cell = console.text().At(row, column);
  const GraphicsPlane& plane = console.graphics();
  Glyph::Half glyph = GlyphOf(cell.code).HalfOf(cell.part);
  std::uint32_t ink = kPacked[cell.color & 7];
  bool reverse = (cell.color & kReverseBit) != 0;
  int mark_top = has_mark ? CursorMarkTop(console.cursor_mark()) : kCellHeight;
  int x0 = (column - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
  // The row's last pixel takes its three bytes only: a fourth would land on
  // the first pixel of the row below, which column 1 has already drawn.
  std::size_t last_pixel_bytes = column == kColumns ? 3 : sizeof(std::uint32_t);
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint8_t bits = glyph.rows[y * glyph.stride];
    // Reverse video and the cursor mark each invert the character's pixels.
    if (reverse != (y >= mark_top)) bits = static_cast<std::uint8_t>(~bits);
    std::uint8_t* out = picture.Row(y0 + y) + x0 * 3;
    for (int x = 0; x < kCellWidth; ++x, out += 3) {
      bool lit = (bits >> (7 - x)) & 1;
      std::uint32_t c = lit ? ink : kPacked[plane.At(x0 + x, y0 + y)];
      std::memcpy(out, &c, x == kCellWidth - 1 ? last_pixel_bytes : sizeof c);
    }
  }
}

}  // namespace

void Rasterise(const Console& console, RasterPicture& picture) {
  for (int row = 1; row <= kRows; ++row) RasteriseRow(console, row, picture);
}

void RasteriseRow(const Console& console, int row, RasterPicture& picture) {
  const TextScreen& text = console.text();
  bool mark = console.cursor_mark() != CursorMark::kHidden && row == text.cursor_row();
  // Past the end of a row (column 81) the mark stays on the last column.
  int mark_column = text.cursor_cell();
  for (int column = 1; column <= kColumns; ++column) {
    DrawCell(console, row, column, mark && column == mark_column, picture);
  }
}

}  // namespace savings
