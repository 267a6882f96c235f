// libvterm wrapped for tests.
#include "frontends/terminal/testing/vterm_screen.h"

#include "console/shift_jis.h"

namespace savings {

// The screen belongs to vt_ and is freed with it. libvterm keeps the pointers to callbacks_ and to
// this object, so both must stay in place, which the deleted copying ensures. The callbacks are
// set before the reset, so that the cursor properties it announces reach OnTermProp.
VtermScreen::VtermScreen(int rows, int columns) : vt_(vterm_new(rows, columns)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.bell = &VtermScreen::OnBell;
  callbacks_.settermprop = &VtermScreen::OnTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
  vterm_output_set_callback(vt_, &VtermScreen::OnOutput, this);
}

void VtermScreen::OnOutput(const char* bytes, std::size_t length, void* user) {
  static_cast<VtermScreen*>(user)->replies_.append(bytes, length);
}

std::string VtermScreen::TakeReplies() {
  std::string replies;
  // The swap empties replies_, so each answer is handed out once.
  replies.swap(replies_);
  return replies;
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void VtermScreen::Resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }

int VtermScreen::OnBell(void* user) {
  ++static_cast<VtermScreen*>(user)->bells_;
  return 1;
}

int VtermScreen::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<VtermScreen*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean;
  if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape_ = value->number;
  return 1;
}

VTermScreenCell VtermScreen::Cell(int row, int column) const {
  VTermScreenCell cell{};
  // libvterm counts from 0: row 1, column 80 becomes {0, 79}. For a position outside the screen
  // the cell stays zeroed, and CellText shows it as blank.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell;
}

std::string VtermScreen::CellText(int row, int column) const {
  VTermScreenCell cell = Cell(row, column);
  // libvterm marks the right half of a wide character with all bits set, which is no code point
  // and must not reach AppendUtf8.
  if (cell.chars[0] == static_cast<uint32_t>(-1)) return "";
  std::string text;
  if (cell.chars[0] == 0) {
    // The right half of a wide character holds no character of its own.
    if (column > 1 && Cell(row, column - 1).width == 2) return "";
    return " ";
  }
  // Combining marks follow their base character in the same cell; a zero ends the list early.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    AppendUtf8(text, cell.chars[i]);
  return text;
}

std::string VtermScreen::RowText(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column) text += CellText(row, column);
  return text;
}

std::string VtermScreen::ModelText(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column) {
    VTermScreenCell cell = Cell(row, column);
    text += CellText(row, column);
    auto code = cell.chars[0] ? UnicodeToSjis(cell.chars[0]) : std::nullopt;
    // For ★ drawn one column wide, the next cell is skipped if blank, so "★ A" gives "★A", while
    // "★A" gives "★<not blank>". A character drawn two wide needs no skip, as its right half adds
    // "". A neighbour beyond `last` is not checked.
    if (cell.width == 1 && code && IsTwoByte(*code)) {
      ++column;
      if (column <= last && CellText(row, column) != " ") text += "<not blank>";
    }
  }
  return text;
}

int VtermScreen::ForegroundIndex(int row, int column) const {
  VTermScreenCell cell = Cell(row, column);
  // The default colour is flagged separately from its kind, so it is tested first. A direct RGB
  // colour has no index and also gives -1.
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.fg)) return -1;
  return cell.fg.indexed.idx;
}

int VtermScreen::BackgroundIndex(int row, int column) const {
  VTermScreenCell cell = Cell(row, column);
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || !VTERM_COLOR_IS_INDEXED(&cell.bg)) return -1;
  return cell.bg.indexed.idx;
}

int VtermScreen::cursor_row() const {
  VTermPos pos;
  // Asked of libvterm's state layer on each call, so it follows every Feed without a copy kept
  // here.
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VtermScreen::cursor_column() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

}  // namespace savings
