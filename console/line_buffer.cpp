// Editing the line buffer: Shift-JIS characters of one or two bytes, the
// 255-byte limit and the word rule of CTRL+B and CTRL+F.
#include "console/line_buffer.h"

namespace savings {

namespace {

std::size_t Length(SjisCode code) { return IsTwoByte(code) ? 2 : 1; }

// Words are runs of ASCII letters and digits and of full-width characters.
bool IsWordCharacter(SjisCode code) {
  if (IsTwoByte(code)) return true;
  return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
         (code >= 'a' && code <= 'z');
}

}  // namespace

// Shift-JIS cannot be read backwards (a trail byte may look like a lead
// byte), so the previous character is found by walking from the start.
std::size_t LineBuffer::PreviousStart(std::size_t at) const {
  std::size_t previous = 0;
  for (std::size_t i = 0; i < at; i += LengthAt(i)) previous = i;
  return previous;
}

bool LineBuffer::IsWordAt(std::size_t at) const {
  return IsWordCharacter(CharacterAt(text_, at).code);
}

bool LineBuffer::Put(SjisCode code) {
  std::size_t replaced = !insert_mode_ && position_ < text_.size() ? LengthAt(position_) : 0;
  std::size_t length = Length(code);
  if (text_.size() - replaced + length > kCapacity) return false;
  std::string bytes;
  if (length == 2) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  text_.replace(position_, replaced, bytes);
  position_ += length;
  return true;
}

void LineBuffer::DeleteBefore() {
  if (position_ == 0) {
    DeleteAt();
    return;
  }
  std::size_t start = PreviousStart(position_);
  text_.erase(start, position_ - start);
  position_ = start;
}

void LineBuffer::DeleteAt() {
  if (position_ < text_.size()) text_.erase(position_, LengthAt(position_));
}

void LineBuffer::DeleteToEnd() { text_.erase(position_); }

void LineBuffer::Erase() {
  text_.clear();
  position_ = 0;
}

void LineBuffer::Left() {
  if (position_ > 0) position_ = PreviousStart(position_);
}

bool LineBuffer::Right() {
  if (position_ == text_.size()) return Put(' ');
  position_ += LengthAt(position_);
  return true;
}

void LineBuffer::WordLeft() {
  while (position_ > 0 && !IsWordAt(PreviousStart(position_))) position_ = PreviousStart(position_);
  while (position_ > 0 && IsWordAt(PreviousStart(position_))) position_ = PreviousStart(position_);
}

void LineBuffer::WordRight() {
  while (position_ < text_.size() && IsWordAt(position_)) position_ += LengthAt(position_);
  while (position_ < text_.size() && !IsWordAt(position_)) position_ += LengthAt(position_);
}

bool LineBuffer::Tab() {
  do {
    if (!Put(' ')) return false;
  } while (position_ % 8 != 0);
  return true;
}

}  // namespace savings
