// How a character of the text screen is written to a terminal in its
// encoding, and what can be known of its width there: East Asian ambiguous
// characters (★, Greek, line drawing) take one column in some terminals and
// two in others.
#pragma once

#include <cstdint>
#include <string>

#include "console/locale_encoding.h"
#include "console/shift_jis.h"

namespace savings {

// How many columns a terminal gives a glyph.
enum class GlyphWidth : std::uint8_t {
  kCells,      // the cells it fills, in every terminal
  kAmbiguous,  // East Asian Ambiguous (★, line drawing): one or two columns, the same for all
  kUnsure,     // one column where the ambiguous ones take one, else not known
};

struct TermGlyph {
  std::string bytes;
  GlyphWidth width = GlyphWidth::kCells;
};

// The glyph of a text-screen character (one byte, or lead and trail byte).
TermGlyph TextGlyph(SjisCode code, TextEncoding encoding);

// The glyph of a Unicode character drawn by the front-end itself (line
// drawing): its UTF-8 or Shift-JIS bytes.
TermGlyph DrawnGlyph(char32_t code_point, TextEncoding encoding);

// Whether every terminal shows the character two columns wide (East Asian
// Wide and Fullwidth).
bool IsReliablyWide(char32_t code_point);

// Whether the character is one of the East Asian Ambiguous ones the screens
// use (line drawing, ★ and ☆), which a terminal draws as wide as the one
// it is asked about at start-up.
bool IsAmbiguous(char32_t code_point);

}  // namespace savings
