// ScreenAnnouncer: an entry is told by the cursor mark the line editor shows
// while it waits. A new entry on the row below the last one is the next
// field; anywhere else the last one was refused and is asked again. The
// first wait without the mark after an entry is the result.
#include "frontends/web/screen_announcer.h"

#include "console/screen_text.h"
#include "console/shift_jis.h"

namespace savings {

namespace {

constexpr std::uint8_t kReturn = 0x0D;

// Runs of spaces and line breaks as one space, none at the ends: screen
// readers would pause on each.
std::string Squeezed(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\r' || c == '\n') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string Row(const Console& console, int row) { return Squeezed(RowText(console.text(), row)); }

}  // namespace

void ScreenAnnouncer::Say(std::string text) {
  if (!text.empty()) pending_.push_back(std::move(text));
}

void ScreenAnnouncer::Bell() { Say(std::string(kBellWord)); }

void ScreenAnnouncer::ConsoleOutput(std::string_view sjis) {
  output_seen_ = true;
  output_ += SjisToUtf8(sjis);
}

void ScreenAnnouncer::Waiting(const Console& console) {
  bool entry = console.cursor_mark() != CursorMark::kHidden;
  int row = console.text().cursor_row();
  if (entry && (!in_entry_ || returned_)) {
    if (in_entry_ && row != entry_row_ + 1) {
      // The field itself when it is drawn afresh on its row; otherwise the
      // nearest text above the new entry (the editor's own request).
      int said = row;
      if (row != entry_row_) {
        said = row - 1;
        while (said > 1 && Row(console, said).empty()) --said;
      }
      Say(std::string(kAskedAgain) + Row(console, said));
    }
    entry_row_ = row;
  } else if (!entry && in_entry_ && returned_ && !output_seen_) {
    for (int below = entry_row_ + 1; below <= kRows; ++below) Say(Row(console, below));
  }
  in_entry_ = entry;
  returned_ = false;
}

void ScreenAnnouncer::Taken(Key key) {
  if (in_entry_ && key.IsByte() && key.byte() == kReturn) returned_ = true;
}

std::string ScreenAnnouncer::Take() {
  Say(Squeezed(output_));
  output_.clear();
  std::string out;
  for (const std::string& line : pending_) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  pending_.clear();
  return out;
}

}  // namespace savings
