// Shift-JIS (CP932) characters: lead-byte test, conversion to and from
// Unicode and UTF-8. Texts inside the program are Shift-JIS byte strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace savings {

// A byte 0x81-0x9F or 0xE0-0xFC starts a two-byte character.
constexpr bool IsLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A character code: one byte (0x00-0xFF) or a lead byte and trail byte as
// (lead << 8) | trail.
using SjisCode = std::uint16_t;

constexpr bool IsTwoByte(SjisCode code) { return code > 0xFF; }

// The full-width (ideographic) space, U+3000: a blank two columns wide.
inline constexpr SjisCode kFullWidthSpace = 0x8140;

// A byte 0x40-0xFC other than 0x7F can follow a lead byte.
constexpr bool IsTrailByte(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// One character of a Shift-JIS text. A lead byte at the very end stands alone.
struct SjisChar {
  SjisCode code;
  std::size_t length;
};
constexpr SjisChar CharacterAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  if (!IsLeadByte(lead) || at + 1 >= text.size()) return {lead, 1};
  return {static_cast<SjisCode>((lead << 8) | static_cast<std::uint8_t>(text[at + 1])), 2};
}

// The Unicode code point of a character; nullopt where CP932 has none.
std::optional<char32_t> SjisToUnicode(SjisCode code);

// The Shift-JIS code of a code point; nullopt where it has none.
std::optional<SjisCode> UnicodeToSjis(char32_t code_point);

// One UTF-8 sequence from the front of a text, read strictly as the Unicode
// standard defines well-formed UTF-8: overlong forms (C0 80 is not U+0000),
// surrogates and values past U+10FFFF are ill-formed. This is the one UTF-8
// decoder of the program: the terminal's input, the window's and the page's
// typed text and the program's own texts all go through it.
struct Utf8Sequence {
  std::optional<char32_t> code_point;  // nullopt: ill-formed
  // Bytes taken: the character, or for an ill-formed sequence the longest
  // start that could have begun a well-formed one (at least one byte), so
  // that reading goes on afresh at the first byte that does not fit.
  std::size_t length;
  // The text ends inside a sequence that more bytes could still complete.
  bool cut_short;
};
// `utf8` must not be empty.
Utf8Sequence NextUtf8(std::string_view utf8);

// The code point of the UTF-8 sequence at `pos`, advancing past it; nullopt
// for an ill-formed sequence, with `pos` past its bytes (as NextUtf8).
std::optional<char32_t> DecodeUtf8(std::string_view utf8, std::size_t& pos);

// Typed text (a window's or a page's text events, an input method's result)
// as keys: the Shift-JIS bytes of each character, one key a byte, and how
// many pieces were refused (a character without a Shift-JIS form, or an
// ill-formed sequence), each to be answered with the bell.
struct TypedText {
  std::string sjis;
  int refused = 0;
};
TypedText TypedTextToSjis(std::string_view utf8);

// The Shift-JIS bytes (one or two) of a code point, such as a typed
// character; nullopt when it has no Shift-JIS form.
std::optional<std::string> SjisBytes(char32_t code_point);

// Converts a UTF-8 text to Shift-JIS. Every character must have a Shift-JIS
// form (the program's own texts); anything else is a programming error.
std::string Utf8ToSjis(std::string_view utf8);

// The Shift-JIS form of one of the program's own UTF-8 literals, converted
// on first use and kept: the literal's address is the key, so it must have
// static storage.
std::string_view ProgramText(const char* utf8_literal);

// Converts a Shift-JIS text to UTF-8; a byte or pair without a mapping
// becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace savings
