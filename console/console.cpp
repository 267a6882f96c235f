// The checked screen operations and key reading of the console model.
#include "console/console.h"

#include "console/run_time_error.h"

namespace savings {

namespace {

// The label line of row 25: the ten function-key numbers, each followed by
// its label field (empty in this program) shown in reverse video.
void DrawLabelLine(TextScreen& text) {
  text.BlankRow(kRows);
  for (int key = 1; key <= 10; ++key) {
    // Each key has eight columns: key 1 starts at column 1, key 2 at 9, key 10 at 73. Its five
    // label cells begin two columns on, so "10" in 73 and 74 just fits before the label at 75 to
    // 79.
    int column = 1 + (key - 1) * 8;
    std::string number = key < 10 ? std::string(1, static_cast<char>('0' + key)) : "10";
    text.PutCellsAt(kRows, column, number, 7);
    text.PutCellsAt(kRows, column + 2, "     ", 7 + 8);
  }
}

}  // namespace

Console::Console(Platform& platform) : platform_(platform) {}

// Leaves the current colour and the label line's setting as they were; only the cells, the
// graphics and the cursor are reset.
void Console::ClearScreen() {
  for (int row = 1; row <= kWindowRows; ++row) text_.BlankRow(row);
  graphics_.Clear();
  if (label_line_) {
    DrawLabelLine(text_);
  } else {
    text_.BlankRow(kRows);
  }
  text_.SetCursor(1, 1);
}

void Console::MoveCursor(int row, int column) {
  // While the label line is shown, its row is out of the cursor's reach.
  int last_row = label_line_ ? kWindowRows : kRows;
  if (row < 1 || row > last_row || column < 1 || column > kColumns)
    RaiseRunTimeError(5, {0x817C, 39});
  text_.SetCursor(row, column);
}

void Console::SetColor(int color) {
  if (color < 0 || color > 31) RaiseRunTimeError(5, {0x817C, 44});
  color_ = static_cast<std::uint8_t>(color);
}

void Console::PutText(std::string_view sjis, Ending ending) { text_.PutText(sjis, ending, color_); }

void Console::DrawLine(int x1, int y1, int x2, int y2, int color) {
  // Keeps the low three bits, so colour 9 draws as 1, where SetColor would raise an error for a
  // value out of its range.
  graphics_.DrawLine(x1, y1, x2, y2, static_cast<std::uint8_t>(color & 7));
}

void Console::DrawBox(int x1, int y1, int x2, int y2, int color) {
  graphics_.DrawBox(x1, y1, x2, y2, static_cast<std::uint8_t>(color & 7));
}

std::optional<Key> Console::NextKey() { return platform_.WaitKey(*this); }

// Returns exactly one byte, or throws EndOfInput when the platform has no more keys.
std::string Console::ReadKey() {
  for (;;) {
    std::optional<Key> key = NextKey();
    if (!key) throw EndOfInput{};
    // Redirected input skips the modifier test below, so every byte of it counts as a key.
    if (!platform_.InputIsConsole()) return std::string(1, static_cast<char>(key->byte()));
    if (IsDroppedByModifier(*key)) continue;
    if (key->IsByte()) return std::string(1, static_cast<char>(key->byte()));
    // A key without a byte still gives a string of length 1, holding a NUL, not an empty one.
    return std::string(1, '\0');
  }
}

void Console::Beep() { platform_.Bell(); }

}  // namespace savings
