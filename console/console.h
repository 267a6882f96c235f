// The console model: text screen, graphics plane, current colour, label-line
// flag, cursor mark and key reading, with the checked screen operations that
// every screen is drawn through. It performs no I/O: everything outside goes
// through the Platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/graphics_plane.h"
#include "console/platform.h"
#include "console/text_screen.h"

namespace savings {

// How the cursor mark is shown: hidden except while ReadLine waits.
enum class CursorMark { kHidden, kBlock, kLowerHalf };

class Console {
 public:
  explicit Console(Platform& platform);

  // Blanks rows 1-24 and the graphics plane; row 25 blank or the label line;
  // cursor to 1,1. The colour stays.
  void ClearScreen();
  // Rows 1-24 (25 while the label line is off), columns 1-80; else error 5.
  void MoveCursor(int row, int column);
  // 0-31; else error 5.
  void SetColor(int color);
  void PutText(std::string_view sjis, Ending ending);
  void DrawLine(int x1, int y1, int x2, int y2, int color);
  void DrawBox(int x1, int y1, int x2, int y2, int color);

  // The next key as a one-byte text: special keys give code 0, GRPH with ESC,
  // BS, TAB or RETURN and CTRL or GRPH with an editing key are skipped. With
  // redirected input the bytes come unfiltered and their end throws EndOfInput.
  std::string ReadKey();
  // The next key unfiltered, for the line editor; nullopt at the end of input.
  std::optional<Key> NextKey();
  void Beep();

  bool label_line() const { return label_line_; }
  void ToggleLabelLine() { label_line_ = !label_line_; }

  CursorMark cursor_mark() const { return cursor_mark_; }
  void set_cursor_mark(CursorMark mark) { cursor_mark_ = mark; }

  std::uint8_t color() const { return color_; }
  const TextScreen& text() const { return text_; }
  TextScreen& text() { return text_; }
  const GraphicsPlane& graphics() const { return graphics_; }
  GraphicsPlane& graphics() { return graphics_; }
  Platform& platform() { return platform_; }

 private:
  Platform& platform_;
  TextScreen text_;
  GraphicsPlane graphics_;
  std::uint8_t color_ = 7;
  bool label_line_ = false;
  CursorMark cursor_mark_ = CursorMark::kHidden;
};

}  // namespace savings
