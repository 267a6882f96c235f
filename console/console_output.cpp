// ConsoleOutput: characters through the text screen's own wrapping and
// scrolling, at the output position instead of the program's cursor.
#include "console/console_output.h"

namespace savings {

namespace {

constexpr std::uint8_t kConsoleColor = 7;

}  // namespace

void ConsoleOutput::Put(TextScreen& text, SjisCode code) {
  if (code == '\r') {
    text.SetCursor(text.cursor_row(), 1);
  } else if (code == '\n') {
    int column = text.cursor_column();
    text.Newline();
    text.SetCursor(text.cursor_row(), column);
  } else if (code >= 0x20) {
    text.PutChar(code, kConsoleColor);
  }
}

void ConsoleOutput::Write(TextScreen& text, std::string_view sjis) {
  if (!position_) position_ = Position{text.cursor_row(), text.cursor_column()};
  int program_row = text.cursor_row(), program_column = text.cursor_column();
  text.SetCursor(position_->row, position_->column);
  for (std::size_t i = 0; i < sjis.size();) {
    const SjisChar c = CharacterAt(sjis, i);
    Put(text, c.code);
    i += c.length;
  }
  position_ = Position{text.cursor_row(), text.cursor_column()};
  text.SetCursor(program_row, program_column);
}

}  // namespace savings
