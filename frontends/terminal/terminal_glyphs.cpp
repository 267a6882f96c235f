// Character conversion for the terminal and the width rule.
#include "frontends/terminal/terminal_glyphs.h"

#include <array>
#include <utility>

namespace savings {

namespace {

constexpr char32_t kGetaMark = 0x3013;  // 〓, the usual stand-in for a missing kanji

bool IsHalfWidthKatakana(char32_t cp) { return cp >= 0xFF61 && cp <= 0xFF9F; }

// Control codes never reach the terminal as such: the line editor may put
// them on the screen as characters, so they are shown as control pictures.
char32_t Printable(SjisCode code) {
  if (code < 0x20) return 0x2400 + code;
  if (code == 0x7F) return 0x2421;
  return SjisToUnicode(code).value_or(IsTwoByte(code) ? kGetaMark : U'?');
}

}  // namespace

bool IsReliablyWide(char32_t cp) {
  constexpr std::array<std::pair<char32_t, char32_t>, 12> kWide{{
      {0x1100, 0x115F},
      {0x2E80, 0x303E},
      {0x3041, 0x33FF},
      {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF},
      {0xA000, 0xA4CF},
      {0xAC00, 0xD7A3},
      {0xF900, 0xFAFF},
      {0xFE30, 0xFE4F},
      {0xFF00, 0xFF60},
      {0xFFE0, 0xFFE6},
      {0x20000, 0x3FFFD},
  }};
  for (auto [first, last] : kWide) {
    if (cp >= first && cp <= last) return true;
  }
  return false;
}

bool IsAmbiguous(char32_t cp) {
  return (cp >= 0x2500 && cp <= 0x254B) || (cp >= 0x2550 && cp <= 0x2573) || cp == 0x2605 ||
         cp == 0x2606;
}

namespace {

// The width class of a character that not every terminal shows alike.
GlyphWidth Uncertain(char32_t cp) {
  return IsAmbiguous(cp) ? GlyphWidth::kAmbiguous : GlyphWidth::kUnsure;
}

}  // namespace

TermGlyph TextGlyph(SjisCode code, TextEncoding encoding) {
  if (encoding == TextEncoding::kShiftJis) {
    // A Shift-JIS terminal gives a two-byte character two columns, always.
    if (code < 0x20 || code == 0x7F) return TermGlyph{"?"};
    std::string bytes;
    if (IsTwoByte(code)) bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
    return TermGlyph{bytes};
  }
  char32_t cp = Printable(code);
  TermGlyph glyph;
  AppendUtf8(glyph.bytes, cp);
  bool sure = IsTwoByte(code) ? IsReliablyWide(cp) : cp < 0x80 || IsHalfWidthKatakana(cp);
  if (!sure) glyph.width = Uncertain(cp);
  return glyph;
}

TermGlyph DrawnGlyph(char32_t code_point, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) {
    TermGlyph glyph;
    AppendUtf8(glyph.bytes, code_point);
    if (code_point >= 0x80) glyph.width = Uncertain(code_point);
    return glyph;
  }
  std::optional<SjisCode> code = UnicodeToSjis(code_point);
  if (!code) return TermGlyph{"?"};
  return TextGlyph(*code, encoding);
}

}  // namespace savings
