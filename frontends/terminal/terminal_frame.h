// The screen as a text terminal can show it: a grid of terminal cells, the
// text in its colours and the graphics plane as line-drawing characters in
// cells without text and as coloured underline under text. Building the
// grid performs no I/O and writes no escape sequence.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/locale_encoding.h"
#include "frontends/terminal/line_art.h"
#include "frontends/terminal/terminal_glyphs.h"

namespace savings {

// The attributes a terminal cell is drawn with.
struct TermPen {
  std::uint8_t color = 7;      // 0-7
  std::uint8_t underline = 0;  // 0 none, else the line's colour + 1
  bool reverse = false;
  bool blink = false;
  friend bool operator==(const TermPen&, const TermPen&) = default;
};

struct TermCell {
  std::string glyph = " ";  // empty in the right half of a wide glyph
  std::uint8_t span = 1;    // 1, 2 (this cell and the next), 0 (right half)
  GlyphWidth width = GlyphWidth::kCells;
  bool graphic = false;  // a stand-in for the graphics plane (line or underline)
  TermPen pen;
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

using TermFrame = std::array<TermCell, kColumns * kRows>;

inline int CellIndex(int row, int column) { return (row - 1) * kColumns + (column - 1); }

// Builds frames from the console, keeping the strokes it read of the
// graphics plane while the bands of the plane they come from are unchanged.
class FrameBuilder {
 public:
  explicit FrameBuilder(TextEncoding encoding) : encoding_(encoding) {}

  // The frame of the console: its text, and with `with_graphics` the
  // graphics plane too; `line_art_in_pairs` where the terminal shows line
  // drawing two columns wide (two blank cells make one character then).
  TermFrame Build(const Console& console, bool with_graphics, bool line_art_in_pairs);

 private:
  void AddTextCells(const TextScreen& text, TermFrame& frame) const;
  // The graphics plane in the frame: underline under text, line drawing in
  // blank cells, alone or two at a time.
  void AddGraphics(const Console& console, TermFrame& frame, bool pairs);
  void UnderlineText(TermFrame& frame, int row, int column, const Strokes& strokes) const;
  void DrawLineArtPair(TermFrame& frame, int row, int column, const Strokes& strokes) const;
  void DrawLineArtCell(TermFrame& frame, int row, int column, const Strokes& strokes,
                       bool pairs) const;
  const Strokes& CellStrokes(const GraphicsPlane& plane, int row, int column, int cells);
  void ForgetStaleStrokes(const GraphicsPlane& plane);

  TextEncoding encoding_;
  // Strokes of the graphics plane per cell (and per pair of cells), kept
  // while the bands of the plane that a row reads are unchanged.
  std::array<Strokes, kColumns * kRows> strokes_{};
  std::array<Strokes, kColumns * kRows> pair_strokes_{};
  std::array<bool, kColumns * kRows> strokes_known_{}, pair_known_{};
  std::array<std::optional<std::uint64_t>, kRows> strokes_version_{};
};

}  // namespace savings
