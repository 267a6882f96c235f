// The model's parser and its cell rules.
#include "frontends/terminal/testing/model_terminal.h"

#include <algorithm>
#include <cstdint>

#include "console/shift_jis.h"
#include "frontends/terminal/terminal_glyphs.h"

namespace savings {

// Replays a renderer's bytes onto a grid of cells, so that tests can read what a terminal would
// show. `Feed` splits the bytes into controls, escape sequences and characters; `Csi` applies a
// sequence to the cursor, the pen or the cells, and `Print` writes a character with the current
// pen. All of them share a cursor counted from 1 and `wrap_pending_`, which holds back the wrap
// after a row's last column until another character comes. Position queries collect in `replies_`
// until a test takes them.
ModelTerminal::ModelTerminal(int rows, int columns, Encoding encoding, int ambiguous_columns)
    : rows_(rows),
      columns_(columns),
      encoding_(encoding),
      ambiguous_columns_(ambiguous_columns),
      cells_(static_cast<std::size_t>(rows * columns)) {}

// The swap leaves `replies_` empty, so each answer is handed out once.
std::string ModelTerminal::TakeReplies() {
  std::string replies;
  replies.swap(replies_);
  return replies;
}

// ASCII and half-width katakana take one column, what every terminal draws
// wide two, and everything else the ambiguous width.
int ModelTerminal::Width(char32_t cp) const {
  if (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) return 1;
  if (IsReliablyWide(cp)) return 2;
  return ambiguous_columns_;
}

// Width 2 marks the left half of a wide character and width 0 its right half. Blanking either half
// blanks the other too, so no half character stays behind. The blank takes the pen's current
// background, which is how erasing paints cells.
void ModelTerminal::Blank(int row, int column) {
  Cell blank;
  blank.background = background_;
  Cell& cell = At(row, column);
  if (cell.width == 2 && column < columns_) At(row, column + 1) = blank;
  if (cell.width == 0 && column > 1) At(row, column - 1) = blank;
  cell = blank;
}

void ModelTerminal::LineFeed() {
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // On the last row the screen scrolls: the top row's cells go and a blank row is added at the
  // end. The cursor's row and column stay.
  cells_.erase(cells_.begin(), cells_.begin() + columns_);
  Cell blank;
  blank.background = background_;
  cells_.resize(static_cast<std::size_t>(rows_ * columns_), blank);
}

void ModelTerminal::Print(const std::string& text, int width) {
  // With 80 columns, a two-column character at column 80 does not fit (80 + 2 - 1 > 80): that cell
  // is blanked and the character goes to column 1 of the next row.
  if (wrap_pending_ || column_ + width - 1 > columns_) {
    if (!wrap_pending_ && column_ + width - 1 > columns_) Blank(row_, column_);
    column_ = 1;
    LineFeed();
    wrap_pending_ = false;
  }
  // Clears the covered cells first: writing at column 5 over a wide character in columns 4-5 must
  // blank column 4 as well.
  for (int c = column_; c < column_ + width; ++c) Blank(row_, c);
  At(row_, column_) = Cell{text, width, foreground_, background_, underline_, underline_color_};
  if (width == 2)
    At(row_, column_ + 1) = Cell{"", 0, foreground_, background_, underline_, underline_color_};
  column_ += width;
  // After a character in column 80 the cursor stays at 80 and only the flag is set, so a full
  // bottom row does not scroll until something more is printed.
  if (column_ > columns_) {
    column_ = columns_;
    wrap_pending_ = true;
  }
}

void ModelTerminal::Csi(std::string_view params, char final) {
  // Starting with one empty field makes a bare `ESC [ m` count as parameter 0, a reset.
  std::vector<std::string> fields{""};
  for (char c : params) {
    if (c == ';') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  auto number = [&](std::size_t i, int fallback) {
    if (i >= fields.size() || fields[i].empty() || fields[i][0] < '0' || fields[i][0] > '9')
      return fallback;
    return std::stoi(fields[i]);
  };
  bool private_mode = !params.empty() && params[0] == '?';
  if (private_mode || final == 'q') return;  // cursor visibility and shape
  switch (final) {
    case 'H':
      row_ = std::clamp(number(0, 1), 1, rows_);
      column_ = std::clamp(number(1, 1), 1, columns_);
      break;
    case 'G': column_ = std::clamp(number(0, 1), 1, columns_); break;
    case 'C': column_ = std::min(column_ + number(0, 1), columns_); break;
    case 'D': column_ = std::max(column_ - number(0, 1), 1); break;
    case 'K':
      for (int c = column_; c <= columns_; ++c) Blank(row_, c);
      break;
    case 'J':  // 0: from the cursor to the end, 2: the whole screen
      // Mode 2 covers every row from column 1; otherwise the cursor's row is erased from the
      // cursor on and the rows below it whole. The cursor does not move.
      for (int row = number(0, 0) == 2 ? 1 : row_; row <= rows_; ++row) {
        for (int c = row == row_ && number(0, 0) != 2 ? column_ : 1; c <= columns_; ++c)
          Blank(row, c);
      }
      break;
    case 'X':  // erases cells from the cursor, which stays
      for (int c = column_; c < column_ + number(0, 1) && c <= columns_; ++c) Blank(row_, c);
      break;
    case 'n':
      replies_ += "\x1b[" + std::to_string(row_) + ";" + std::to_string(column_) + "R";
      break;
    case 'm':
      for (const std::string& field : fields) {
        int p = field.empty() ? 0 : std::stoi(field);
        // Only semicolons split fields, so `58:5:13` arrives whole and 13 is read after the
        // five-character prefix.
        if (field.rfind("58:5:", 0) == 0) {
          underline_color_ = std::stoi(field.substr(5));
          continue;
        }
        if (p == 0) {
          // 0 stands for the terminal's own colours, distinct from 40 (black), so a test can tell
          // a cell painted black from one left at the default.
          foreground_ = 0;
          background_ = 0;
          underline_ = false;
          underline_color_ = -1;
        } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
          foreground_ = p;
        } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
          background_ = p;
        } else if (p == 49) {
          background_ = 0;
        } else if (p == 4) {
          underline_ = true;
        } else if (p == 24) {
          // `underline_color_` is kept here; only a reset clears it.
          underline_ = false;
        }
      }
      break;
    default: break;
  }
  wrap_pending_ = false;
}

void ModelTerminal::Feed(std::string_view bytes) {
  // A sequence or character cut off at the end of one call stays in `pending_` and is completed by
  // the next: `ESC [ 2` followed by `;3H` moves to row 2, column 3.
  pending_ += bytes;
  std::size_t i = 0;
  auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(pending_[at]); };
  while (i < pending_.size()) {
    std::uint8_t b = byte(i);
    if (b == 0x1B) {
      if (i + 1 >= pending_.size()) break;
      if (pending_[i + 1] != '[') {
        i += 2;
        continue;
      }
      std::size_t end = i + 2;
      while (end < pending_.size() && (byte(end) < 0x40 || byte(end) > 0x7E)) ++end;
      if (end >= pending_.size()) break;
      Csi(std::string_view(pending_).substr(i + 2, end - i - 2), pending_[end]);
      i = end + 1;
      continue;
    }
    if (b == '\r') {
      column_ = 1;
      wrap_pending_ = false;
      ++i;
      continue;
    }
    if (b == '\n') {
      LineFeed();
      wrap_pending_ = false;
      ++i;
      continue;
    }
    if (b == '\b') {
      column_ = std::max(column_ - 1, 1);
      wrap_pending_ = false;
      ++i;
      continue;
    }
    if (b < 0x20) {  // the bell and other controls draw nothing
      ++i;
      continue;
    }
    if (encoding_ == Encoding::kShiftJis) {
      bool two = IsLeadByte(b);
      if (two && i + 1 >= pending_.size()) break;
      std::size_t length = two ? 2 : 1;
      // In Shift_JIS the byte count is also the column count, so `ambiguous_columns_` plays no
      // part.
      Print(pending_.substr(i, length), static_cast<int>(length));
      i += length;
      continue;
    }
    std::size_t at = i;
    std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (i + length > pending_.size()) break;
    std::optional<char32_t> cp = DecodeUtf8(pending_, at);
    Print(pending_.substr(i, length), Width(cp.value_or(U'?')));
    i += length;
  }
  pending_.erase(0, i);
}

std::string ModelTerminal::CellText(int row, int column) const { return At(row, column).text; }

// A wide character's right cell holds empty text, so the character appears once and the result can
// have fewer characters than the columns asked for.
std::string ModelTerminal::RowText(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column) text += At(row, column).text;
  return text;
}

bool ModelTerminal::Underlined(int row, int column) const { return At(row, column).underline; }

int ModelTerminal::UnderlineColor(int row, int column) const {
  return At(row, column).underline_color;
}

int ModelTerminal::Foreground(int row, int column) const { return At(row, column).foreground; }

int ModelTerminal::Background(int row, int column) const { return At(row, column).background; }

}  // namespace savings
