// Draws the console model on a text terminal. Each frame is built as a grid
// of terminal cells (text in its colours; the graphics plane as line-drawing
// characters in cells without text and as coloured underline under text),
// compared with the last frame, and only what changed is returned as one
// string of escape sequences. Ambiguous-width characters are followed by an
// explicit cursor placement, so they never shift the layout whichever width
// the terminal gives them. It performs no I/O: the platform writes the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "frontends/terminal/line_art.h"
#include "frontends/terminal/terminal_encoding.h"

namespace savings {

class TerminalRenderer {
 public:
  explicit TerminalRenderer(TerminalEncoding encoding) : encoding_(encoding) {}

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
    bool ambiguous = false;
    bool graphic = false;  // a stand-in for the graphics plane (line or underline)
    Pen pen;
    friend bool operator==(const TermCell&, const TermCell&) = default;
  };
  using Frame = std::array<TermCell, kColumns * kRows>;

 private:
  Frame BuildFrame(const Console& console, bool with_graphics);
  void AddTextCells(const TextScreen& text, Frame& frame) const;
  void AddGraphics(const Console& console, Frame& frame);
  const Strokes& CellStrokes(const GraphicsPlane& plane, int row, int column, int cells);
  // Writes the cells of `target` that differ from the last frame.
  std::string DrawDifferences(const Frame& target, int rows);
  void WriteCell(std::string& out, int row, int column, const TermCell& cell);
  void MoveTo(std::string& out, int row, int column);
  void SetPen(std::string& out, const Pen& pen);
  void PlaceCursor(std::string& out, const Console& console, bool cells_written);
  void ScrollLastFrame(int terminal_rows);
  void NextConsoleRow(int terminal_rows);

  TerminalEncoding encoding_;
  Frame last_{};
  bool valid_ = false;
  // The terminal's cursor and pen as our own output left them; 0 / nullopt
  // where unknown.
  int row_ = 0, column_ = 0;
  std::optional<Pen> pen_;
  std::optional<bool> cursor_shown_;
  int cursor_shape_ = -1;
  // The console output position once console output has begun.
  bool console_started_ = false;
  int console_row_ = 1, console_column_ = 1;
  // Strokes of the graphics plane per cell (and per pair of cells for
  // Shift-JIS), kept while the plane is unchanged.
  std::array<Strokes, kColumns * kRows> strokes_{};
  std::array<Strokes, kColumns * kRows> pair_strokes_{};
  std::array<bool, kColumns * kRows> strokes_known_{}, pair_known_{};
  std::uint64_t plane_version_ = ~std::uint64_t{0};
};

}  // namespace savings
