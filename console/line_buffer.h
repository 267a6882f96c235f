// The line being typed in ReadLine: up to 255 bytes of Shift-JIS text, an
// edit position on a character boundary, and the insert-mode flag. It only
// edits text; keys, echo and the screen belong to the line editor.
#pragma once

#include <cstddef>
#include <string>

#include "console/shift_jis.h"

namespace savings {

class LineBuffer {
 public:
  static constexpr std::size_t kCapacity = 255;

  const std::string& text() const { return text_; }
  std::size_t position() const { return position_; }
  bool insert_mode() const { return insert_mode_; }
  void set_insert_mode(bool on) { insert_mode_ = on; }

  // Overwrites the character at the edit position (appends at the end) or, in
  // insert mode, inserts before it; the position moves past it. False, and
  // nothing changes, when the line would pass kCapacity bytes.
  bool Put(SjisCode code);
  // The character before the position; at position 0 the one at 0.
  void DeleteBefore();
  void DeleteAt();
  void DeleteToEnd();
  void Erase();

  void Left();
  // One character right; at the end of the line a space is appended, which
  // may be refused like any character.
  bool Right();
  void Home() { position_ = 0; }
  void End() { position_ = text_.size(); }
  void WordLeft();
  void WordRight();
  // Spaces up to the next position that is a multiple of 8; false when one
  // of them was refused.
  bool Tab();

 private:
  std::size_t LengthAt(std::size_t at) const { return CharacterAt(text_, at).length; }
  std::size_t PreviousStart(std::size_t at) const;
  bool IsWordAt(std::size_t at) const;

  std::string text_;
  std::size_t position_ = 0;
  bool insert_mode_ = false;
};

}  // namespace savings
