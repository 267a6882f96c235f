// Reads the frames and rules of the graphics plane back out of a stretch of
// pixels (one 8x16 cell, or two side by side) as strokes: which edges a line
// crosses and how many parallel lines cross each, so that a text terminal can
// show them as line-drawing characters. It knows nothing of terminals.
#pragma once

#include <cstdint>

#include "console/graphics_plane.h"

namespace savings {

struct Strokes {
  // Parallel lines that leave through each edge, 0-2.
  int left = 0, right = 0, up = 0, down = 0;
  // A horizontal or vertical stretch of line inside, whether or not it
  // reaches an edge.
  bool horizontal = false, vertical = false;
  // The colour that covers most of the lit pixels (the higher number on a
  // tie); 0 when nothing is lit.
  std::uint8_t color = 0;

  bool any() const { return horizontal || vertical; }
  friend bool operator==(const Strokes&, const Strokes&) = default;
};

// The strokes in the `width` x `height` pixels from (x0, y0).
Strokes ReadStrokes(const GraphicsPlane& plane, int x0, int y0, int width, int height);

// The line-drawing character for the strokes: single and double lines, or
// single lines only (`single_only`, the forms Shift-JIS has). 0 for none.
char32_t BoxCharacter(const Strokes& strokes, bool single_only);

// A plain ASCII stand-in: '-', '|' or '+'; 0 for none.
char AsciiLine(const Strokes& strokes);

}  // namespace savings
