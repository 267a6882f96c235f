// Stroke detection on the pixel grid and the choice of line-drawing
// character.
#include "frontends/terminal/line_art.h"

#include <array>

namespace savings {

namespace {

bool Lit(const GraphicsPlane& plane, int x, int y) {
  return x >= 0 && y >= 0 && x < kPlaneWidth && y < kPlaneHeight && plane.At(x, y) != 0;
}

// Counts the separate runs of true in `hits` (lines two pixels apart are two
// lines), capped at 2.
template <std::size_t N>
int Runs(const std::array<bool, N>& hits, int length) {
  int runs = 0;
  for (int i = 0; i < length; ++i) {
    if (hits[i] && (i == 0 || !hits[i - 1])) ++runs;
  }
  return runs > 2 ? 2 : runs;
}

// A line leaves through an edge at row y when the edge pixel, the pixel
// outside it and the pixel inside it are lit (which tells a crossing line
// from one that runs along the edge). `inward` points into the stretch.
int EdgeRunsX(const GraphicsPlane& p, int edge_x, int inward, int y0, int height) {
  std::array<bool, kCellHeight> hits{};
  for (int y = 0; y < height && y < kCellHeight; ++y) {
    int py = y0 + y;
    hits[y] = Lit(p, edge_x, py) && Lit(p, edge_x - inward, py) && Lit(p, edge_x + inward, py);
  }
  return Runs(hits, height);
}

int EdgeRunsY(const GraphicsPlane& p, int edge_y, int inward, int x0, int width) {
  std::array<bool, 2 * kCellWidth> hits{};
  for (int x = 0; x < width && x < 2 * kCellWidth; ++x) {
    int px = x0 + x;
    hits[x] = Lit(p, px, edge_y) && Lit(p, px, edge_y - inward) && Lit(p, px, edge_y + inward);
  }
  return Runs(hits, width);
}

// Whether some row (along_x) or column holds `min_length` lit pixels in a row.
bool HasRun(const GraphicsPlane& p, int x0, int y0, int width, int height, bool along_x,
            int min_length) {
  int outer = along_x ? height : width, inner = along_x ? width : height;
  for (int o = 0; o < outer; ++o) {
    int run = 0;
    for (int i = 0; i < inner; ++i) {
      bool lit = along_x ? Lit(p, x0 + i, y0 + o) : Lit(p, x0 + o, y0 + i);
      run = lit ? run + 1 : 0;
      if (run >= min_length) return true;
    }
  }
  return false;
}

std::uint8_t MainColor(const GraphicsPlane& p, int x0, int y0, int width, int height) {
  std::array<int, 8> count{};
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x)
      if (Lit(p, x, y)) ++count[p.At(x, y) & 7];
  std::uint8_t best = 0;
  for (std::uint8_t c = 1; c < 8; ++c)
    if (count[c] > 0 && count[c] >= count[best]) best = c;
  return best;
}

// Corner, tee and cross shapes by the edges they join, in the order of the
// Unicode box-drawing block: right+down, left+down, right+up, left+up,
// vertical+right, vertical+left, horizontal+down, horizontal+up, both.
constexpr std::array<char32_t, 9> kSingleShapes = {0x250C, 0x2510, 0x2514, 0x2518, 0x251C,
                                                   0x2524, 0x252C, 0x2534, 0x253C};
// The double-line forms of each shape start here, three per shape: double
// horizontal, double vertical, both double.
constexpr char32_t kFirstDoubleShape = 0x2552;

int ShapeIndex(bool left, bool right, bool up, bool down) {
  int h = left && right ? 2 : right ? 0 : 1;  // both, right only, left only
  int v = up && down ? 2 : down ? 0 : 1;      // both, down only, up only
  constexpr int kByHV[3][3] = {{0, 2, 4}, {1, 3, 5}, {6, 7, 8}};
  return kByHV[h][v];
}

}  // namespace

Strokes ReadStrokes(const GraphicsPlane& plane, int x0, int y0, int width, int height) {
  Strokes s;
  s.left = EdgeRunsX(plane, x0, 1, y0, height);
  s.right = EdgeRunsX(plane, x0 + width - 1, -1, y0, height);
  s.up = EdgeRunsY(plane, y0, 1, x0, width);
  s.down = EdgeRunsY(plane, y0 + height - 1, -1, x0, width);
  s.horizontal = s.left || s.right || HasRun(plane, x0, y0, width, height, true, 4);
  s.vertical = s.up || s.down || HasRun(plane, x0, y0, width, height, false, 8);
  s.color = s.any() ? MainColor(plane, x0, y0, width, height) : 0;
  return s;
}

char32_t BoxCharacter(const Strokes& s, bool single_only) {
  if (!s.any()) return 0;
  bool double_h = !single_only && (s.left == 2 || s.right == 2);
  bool double_v = !single_only && (s.up == 2 || s.down == 2);
  bool joins_h = s.left || s.right, joins_v = s.up || s.down;
  if (!s.vertical || (!joins_v && joins_h)) return double_h ? 0x2550 : 0x2500;
  if (!s.horizontal || (!joins_h && joins_v)) return double_v ? 0x2551 : 0x2502;
  if (!joins_h || !joins_v) return double_h ? 0x2550 : 0x2500;  // a short cross inside
  int shape = ShapeIndex(s.left, s.right, s.up, s.down);
  if (!double_h && !double_v) return kSingleShapes[shape];
  int variant = double_h && double_v ? 2 : double_h ? 0 : 1;
  return kFirstDoubleShape + static_cast<char32_t>(3 * shape + variant);
}

char AsciiLine(const Strokes& s) {
  if (!s.any()) return 0;
  if (s.horizontal && s.vertical && (s.up || s.down) && (s.left || s.right)) return '+';
  return s.vertical && !(s.left || s.right) ? '|' : '-';
}

}  // namespace savings
