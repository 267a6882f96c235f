// A real terminal emulator (libvterm) for tests: bytes in, cells out, with
// the bell, the cursor's position, visibility and shape, and the answers
// libvterm gives to queries.
#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

namespace savings {

class VtermScreen {
 public:
  VtermScreen(int rows, int columns);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Feed(std::string_view bytes);
  // What libvterm answered since the last call (to a cursor-position query,
  // for one), as a terminal sends it back to the program.
  std::string TakeReplies();
  void Resize(int rows, int columns);

  // Rows and columns count from 1.
  VTermScreenCell Cell(int row, int column) const;
  // The cell's character as UTF-8; " " for an empty cell, "" for the right
  // half of a wide character.
  std::string CellText(int row, int column) const;
  // The cells from `first` to `last` as the console model holds them: a
  // character the terminal shows one column wide although Shift-JIS gives it
  // two (★, line drawing) takes its blank neighbour too, which must be blank.
  std::string ModelText(int row, int first, int last) const;
  // The cells as the terminal shows them, one character per cell.
  std::string RowText(int row, int first = 1, int last = 80) const;
  // The colour index a cell is drawn in (for the 16 ANSI colours), -1 for
  // the default colour.
  int ForegroundIndex(int row, int column) const;
  // The same for the background.
  int BackgroundIndex(int row, int column) const;

  int bells() const { return bells_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }
  int cursor_row() const;
  int cursor_column() const;

 private:
  static int OnBell(void* user);
  static void OnOutput(const char* bytes, std::size_t length, void* user);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  int bells_ = 0;
  std::string replies_;
  bool cursor_visible_ = true;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
};

}  // namespace savings
