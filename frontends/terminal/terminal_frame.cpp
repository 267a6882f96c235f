// The console's text and graphics as a frame of terminal cells.
#include "frontends/terminal/terminal_frame.h"

#include <algorithm>

namespace savings {

namespace {

// A blank cell shows the graphics plane: a space, or a full-width space, not
// in reverse video.
bool IsBlank(const Cell& cell) {
  return (cell.code == ' ' || cell.code == kFullWidthSpace) && !(cell.color & 8);
}

TermPen PenOf(std::uint8_t color) {
  return TermPen{.color = static_cast<std::uint8_t>(color & 7),
                 .reverse = (color & 8) != 0,
                 .blink = (color & 16) != 0};
}

}  // namespace

void FrameBuilder::AddTextCells(const TextScreen& text, TermFrame& frame) const {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = text.At(row, column);
      TermCell& out = frame[CellIndex(row, column)];
      TermPen pen = PenOf(cell.color);
      out.pen = pen;
      bool wide = cell.part == CellPart::kLeft && column < kColumns &&
                  text.At(row, column + 1).part == CellPart::kRight;
      if (cell.part == CellPart::kRight) continue;  // a right half left alone shows a space
      if (wide && cell.code == kFullWidthSpace && IsBlank(cell)) {  // two blank cells
        frame[CellIndex(row, column + 1)].pen = pen;
        ++column;
        continue;
      }
      TermGlyph glyph =
          TextGlyph(wide ? cell.code : static_cast<SjisCode>(cell.code & 0xFF), encoding_);
      if (!wide) {
        out = TermCell{.glyph = glyph.bytes, .width = glyph.width, .pen = pen};
        continue;
      }
      out = TermCell{.glyph = glyph.bytes, .span = 2, .width = glyph.width, .pen = pen};
      frame[CellIndex(row, column + 1)] = TermCell{.glyph = "", .span = 0, .pen = pen};
      ++column;
    }
  }
}

void FrameBuilder::ForgetStaleStrokes(const GraphicsPlane& plane) {
  for (int row = 1; row <= kRows; ++row) {
    // The strokes of a row read one pixel beyond its band, above and below.
    std::uint64_t version = plane.band_version(row - 1);
    if (row > 1) version = std::max(version, plane.band_version(row - 2));
    if (row < kRows) version = std::max(version, plane.band_version(row));
    if (strokes_version_[row - 1] == version) continue;
    strokes_version_[row - 1] = version;
    std::fill_n(strokes_known_.begin() + CellIndex(row, 1), kColumns, false);
    std::fill_n(pair_known_.begin() + CellIndex(row, 1), kColumns, false);
  }
}

const Strokes& FrameBuilder::CellStrokes(const GraphicsPlane& plane, int row, int column,
                                         int cells) {
  auto& known = cells == 1 ? strokes_known_ : pair_known_;
  auto& cache = cells == 1 ? strokes_ : pair_strokes_;
  int i = CellIndex(row, column);
  if (!known[i]) {
    cache[i] = ReadStrokes(plane, (column - 1) * kCellWidth, (row - 1) * kCellHeight,
                           cells * kCellWidth, kCellHeight);
    known[i] = true;
  }
  return cache[i];
}

// A line through a cell with text becomes the text's underline; nothing else
// about the text changes.
void FrameBuilder::UnderlineText(TermFrame& frame, int row, int column,
                                 const Strokes& strokes) const {
  int left = frame[CellIndex(row, column)].span == 0 ? column - 1 : column;
  TermCell& owner = frame[CellIndex(row, left)];
  if (owner.pen.underline == 0) owner.pen.underline = static_cast<std::uint8_t>(strokes.color + 1);
  owner.graphic = true;
  if (owner.span == 2) frame[CellIndex(row, left + 1)].pen.underline = owner.pen.underline;
}

// Two blank cells that show their lines as one two-column character (single
// lines only in Shift-JIS, which has no double forms).
void FrameBuilder::DrawLineArtPair(TermFrame& frame, int row, int column,
                                   const Strokes& strokes) const {
  if (!strokes.any()) return;
  TermGlyph glyph =
      DrawnGlyph(BoxCharacter(strokes, encoding_ == TextEncoding::kShiftJis), encoding_);
  TermPen pen{.color = strokes.color};
  frame[CellIndex(row, column)] =
      TermCell{.glyph = glyph.bytes, .span = 2, .width = glyph.width, .graphic = true, .pen = pen};
  frame[CellIndex(row, column + 1)] = TermCell{.glyph = "", .span = 0, .graphic = true, .pen = pen};
}

// One blank cell with lines: a line-drawing character, or an ASCII stand-in
// where line drawing goes in pairs, and in column 80, where a line-drawing
// character that the terminal showed wide would wrap.
void FrameBuilder::DrawLineArtCell(TermFrame& frame, int row, int column, const Strokes& strokes,
                                   bool pairs) const {
  TermPen pen{.color = strokes.color};
  if (pairs || column == kColumns) {
    frame[CellIndex(row, column)] =
        TermCell{.glyph = std::string(1, AsciiLine(strokes)), .graphic = true, .pen = pen};
    return;
  }
  TermGlyph glyph = DrawnGlyph(BoxCharacter(strokes, false), encoding_);
  frame[CellIndex(row, column)] =
      TermCell{.glyph = glyph.bytes, .width = glyph.width, .graphic = true, .pen = pen};
}

void FrameBuilder::AddGraphics(const Console& console, TermFrame& frame, bool pairs) {
  const GraphicsPlane& plane = console.graphics();
  const TextScreen& text = console.text();
  ForgetStaleStrokes(plane);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Strokes& strokes = CellStrokes(plane, row, column, 1);
      if (!IsBlank(text.At(row, column))) {
        if (strokes.horizontal) UnderlineText(frame, row, column, strokes);
        continue;
      }
      if (pairs && column % 2 == 1 && column < kColumns && IsBlank(text.At(row, column + 1))) {
        DrawLineArtPair(frame, row, column, CellStrokes(plane, row, column, 2));
        ++column;
        continue;
      }
      if (strokes.any()) DrawLineArtCell(frame, row, column, strokes, pairs);
    }
  }
}

TermFrame FrameBuilder::Build(const Console& console, bool with_graphics, bool line_art_in_pairs) {
  TermFrame frame{};
  AddTextCells(console.text(), frame);
  if (with_graphics) AddGraphics(console, frame, line_art_in_pairs);
  return frame;
}

}  // namespace savings
