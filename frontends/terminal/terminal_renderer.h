// Draws the console model on a text terminal: each frame is built as a grid
// of terminal cells (terminal_frame.h) and only what changed since the last
// one is returned as escape sequences (escape_writer.h). East Asian
// ambiguous characters take one column in some terminals and two in others:
// once the terminal has said which (`set_ambiguous_columns`), they are drawn
// as runs too; until then each is followed by an explicit placement, so that
// they never shift the layout. It also writes the console output after the
// last frame and the last bytes of a session. It performs no I/O: the
// platform writes the bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/locale_encoding.h"
#include "frontends/terminal/escape_writer.h"
#include "frontends/terminal/terminal_frame.h"

namespace savings {

class TerminalRenderer {
 public:
  explicit TerminalRenderer(TextEncoding encoding) : encoding_(encoding) {}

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
  std::optional<int> ambiguous_columns() const { return writer_.ambiguous_columns(); }

  // While the terminal's answer is awaited, frames hold the text alone: the
  // line art drawn before the answer would have to be placed character by
  // character, and then once more where the answer says two columns. The
  // frame after the deferral ends adds it.
  void set_graphics_deferred(bool deferred) { graphics_deferred_ = deferred; }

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

  // The bytes before the program stops for a while (SIGTSTP): colours and
  // cursor back to the terminal's defaults, the cursor at the start of the
  // last of `rows` rows. The next frame is drawn whole.
  std::string Suspend(int rows);

  // The message shown while the terminal is smaller than 80x24, on a
  // cleared screen.
  std::string TooSmall(int columns, int rows);

  // The notice for a locale whose character set (`codeset`) can show no
  // Japanese, on a cleared screen; with `wait`, it asks for a key.
  std::string LocaleNotice(std::string_view codeset, bool wait);

  // The terminal's contents are unknown (start-up, resize): the next frame
  // is drawn whole.
  void Invalidate();

  bool console_output_started() const { return console_started_; }

 private:
  TermFrame BuildFrame(const Console& console, bool with_graphics);
  // Whether line drawing goes two blank cells at a time: the terminal shows
  // it two columns wide.
  bool LineArtInPairs() const;
  void NextConsoleRow(int terminal_rows);

  TextEncoding encoding_;
  FrameBuilder frames_{encoding_};
  EscapeWriter writer_;
  bool graphics_deferred_ = false;
  // Whether the terminal shows graphics drawn since it was last cleared.
  bool graphics_shown_ = false;
  // The console output position once console output has begun.
  bool console_started_ = false;
  int console_row_ = 1, console_column_ = 1;
};

}  // namespace savings
