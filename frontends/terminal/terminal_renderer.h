// Draws the console model on a text terminal. Each frame is built as a grid
// of terminal cells (text in its colours; the graphics plane as line-drawing
// characters in cells without text and as coloured underline under text),
// compared with the last frame, and only what changed is returned as one
// string of escape sequences: runs of cells without cursor placements
// between them, only the attributes that change, and erase-in-line where the
// rest of a row is blank. East Asian ambiguous characters take one column
// in some terminals and two in others: once the terminal has said which
// (`set_ambiguous_columns`), they are drawn as runs too; until then each is
// followed by an explicit placement, so that they never shift the layout. It
// performs no I/O: the platform writes the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "frontends/terminal/glyphs.h"
#include "frontends/terminal/line_art.h"
#include "frontends/terminal/terminal_encoding.h"

namespace savings {

class TerminalRenderer {
 public:
  explicit TerminalRenderer(TerminalEncoding encoding) : encoding_(encoding) {}

  // The bytes that ask how wide the terminal draws an ambiguous character:
  // one ("─") written at a known place, then a cursor-position query. The
  // screen is cleared by the first frame.
  static std::string AmbiguousWidthQuery();
  // The columns an ambiguous character took, from the cursor position the
  // terminal answered with; nullopt for an answer that is not one.
  static std::optional<int> AmbiguousColumns(int row, int column);

  // How many columns the terminal gives an ambiguous character (1 or 2), or
  // nullopt while that is not known. A change draws the next frame whole.
  void set_ambiguous_columns(std::optional<int> columns);
  std::optional<int> ambiguous_columns() const { return ambiguous_columns_; }

  // The bytes that bring the terminal from the last frame to the model,
  // cursor mark included. `rows` is how many rows the terminal shows of the
  // 25 (24 or 25).
  std::string Render(const Console& console, int rows);

  // Console output (error reports, "*Break*", the prompt) written as text
  // after the last frame at the console's own output position: it starts
  // where the program's cursor stands and then moves as the text does. Once
  // it has begun, frames are no longer drawn. `rows` and `columns` are the
  // terminal's whole size (for its wrapping and scrolling).
  std::string ConsoleText(std::string_view sjis, const Console& console, int rows, int columns);

  // The last bytes: the graphics taken off the screen (the text stays),
  // colours, cursor shape and visibility back to the terminal's defaults,
  // and the cursor at the program's cursor, or after the console output.
  std::string Finish(const Console& console, int rows);

  // The message shown while the terminal is smaller than 80x24.
  std::string TooSmall(int columns, int rows);

  // The notice, in ASCII, for a locale whose character set (`codeset`) can
  // show no Japanese; with `wait`, it asks for a key.
  std::string LocaleNotice(std::string_view codeset, bool wait);

  // The terminal's contents are unknown (start-up, resize): the next frame
  // is drawn whole.
  void Invalidate();

  bool console_output_started() const { return console_started_; }

  struct Pen {
    std::uint8_t color = 7;      // 0-7
    std::uint8_t underline = 0;  // 0 none, else the line's colour + 1
    bool reverse = false;
    bool blink = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };

  struct TermCell {
    std::string glyph = " ";  // empty in the right half of a wide glyph
    std::uint8_t span = 1;    // 1, 2 (this cell and the next), 0 (right half)
    GlyphWidth width = GlyphWidth::kCells;
    bool graphic = false;  // a stand-in for the graphics plane (line or underline)
    Pen pen;
    friend bool operator==(const TermCell&, const TermCell&) = default;
  };
  using Frame = std::array<TermCell, kColumns * kRows>;

 private:
  // Where the terminal's cursor stands; either may be unknown (after a
  // glyph of unknown width, the column).
  struct Position {
    std::optional<int> row, column;
  };

  Frame BuildFrame(const Console& console, bool with_graphics);
  void AddTextCells(const TextScreen& text, Frame& frame) const;
  // The graphics plane in the frame: underline under text, line drawing in
  // blank cells, alone or two at a time.
  void AddGraphics(const Console& console, Frame& frame);
  void UnderlineText(Frame& frame, int row, int column, const Strokes& strokes) const;
  void DrawLineArtPair(Frame& frame, int row, int column, const Strokes& strokes) const;
  void DrawLineArtCell(Frame& frame, int row, int column, const Strokes& strokes) const;
  // Whether line drawing goes two blank cells at a time: the terminal shows
  // it two columns wide.
  bool LineArtInPairs() const;
  const Strokes& CellStrokes(const GraphicsPlane& plane, int row, int column, int cells);
  void ForgetStaleStrokes(const GraphicsPlane& plane);

  // Writes the cells of `target` that differ from the last frame; with
  // `erase`, a row's blank rest may be erased instead of written.
  std::string DrawDifferences(const Frame& target, int rows, bool erase);
  // The changed cells of one row from `first` to `last`; `rewrite` carries
  // whether the next cell must be written whatever it holds.
  void DrawRowCells(std::string& out, const Frame& target, int row, int first, int last,
                    bool& rewrite);
  // The blank rest of a row from `column`: erased or written, the shorter.
  void DrawBlankRest(std::string& out, const Frame& target, int row, int column, bool rewrite);
  bool Changed(const Frame& target, int row, int column) const;
  // Writes unchanged cells between the cursor and `column` when that is
  // shorter than moving over them.
  void BridgeTo(std::string& out, const Frame& target, int row, int column);
  void WriteCell(std::string& out, int row, int column, const TermCell& cell);
  // The columns the terminal gives the cell's glyph; nullopt where unknown.
  std::optional<int> Columns(const TermCell& cell) const;
  void MoveTo(std::string& out, int row, int column);
  void SetPen(std::string& out, const Pen& pen);
  void PlaceCursor(std::string& out, const Console& console);
  void ScrollLastFrame(int terminal_rows);
  void NextConsoleRow(int terminal_rows);

  TerminalEncoding encoding_;
  std::optional<int> ambiguous_columns_;
  Frame last_{};
  bool valid_ = false;
  // The terminal's state as our own output left it; nullopt where unknown.
  Position cursor_;
  std::optional<Pen> pen_;
  std::optional<std::uint8_t> underline_color_;  // as Pen::underline, kept by SGR 24
  std::optional<bool> cursor_shown_;
  std::optional<int> cursor_shape_;
  bool cursor_moved_ = false;  // by the cells of the frame being drawn
  // The console output position once console output has begun.
  bool console_started_ = false;
  int console_row_ = 1, console_column_ = 1;
  // Strokes of the graphics plane per cell (and per pair of cells), kept
  // while the bands of the plane that a row reads are unchanged.
  std::array<Strokes, kColumns * kRows> strokes_{};
  std::array<Strokes, kColumns * kRows> pair_strokes_{};
  std::array<bool, kColumns * kRows> strokes_known_{}, pair_known_{};
  std::array<std::optional<std::uint64_t>, kRows> strokes_version_{};
};

}  // namespace savings
