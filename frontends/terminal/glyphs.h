// How a character of the text screen is written to a terminal in its
// encoding, and whether the terminal's idea of its width can be trusted:
// East Asian ambiguous characters (★, Greek, line drawing) take one column
// in some terminals and two in others, so they are placed explicitly.
#pragma once

#include <string>

#include "console/shift_jis.h"
#include "frontends/terminal/terminal_encoding.h"

namespace savings {

struct TermGlyph {
  std::string bytes;
  // The terminal may give it a width other than the cells it fills here.
  bool ambiguous = false;
};

// The glyph of a text-screen character (one byte, or lead and trail byte).
TermGlyph TextGlyph(SjisCode code, TerminalEncoding encoding);

// The glyph of a Unicode character drawn by the front-end itself (line
// drawing): its UTF-8 or Shift-JIS bytes.
TermGlyph DrawnGlyph(char32_t code_point, TerminalEncoding encoding);

// Whether every terminal shows the character two columns wide (East Asian
// Wide and Fullwidth).
bool IsReliablyWide(char32_t code_point);

}  // namespace savings
