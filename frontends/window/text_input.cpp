// A typed character's Shift-JIS bytes, and UTF-8 text converted character by
// character.
#include "frontends/window/text_input.h"

#include <optional>

#include "console/shift_jis.h"

namespace savings {

namespace {

// The code point at `pos`, advancing past it; nullopt (and one byte skipped)
// for a broken sequence.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(pos++);
  int extra = lead < 0x80           ? 0
              : (lead >> 5) == 0x6  ? 1
              : (lead >> 4) == 0xE  ? 2
              : (lead >> 3) == 0x1E ? 3
                                    : -1;
  if (extra < 0) return std::nullopt;
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i, ++pos) {
    if (pos >= s.size() || (byte(pos) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(pos) & 0x3F);
  }
  return cp;
}

}  // namespace

std::optional<std::string> TypedCharacter(char32_t code_point) {
  std::optional<SjisCode> code = UnicodeToSjis(code_point);
  if (!code) return std::nullopt;
  std::string bytes;
  if (IsTwoByte(*code)) bytes.push_back(static_cast<char>(*code >> 8));
  bytes.push_back(static_cast<char>(*code & 0xFF));
  return bytes;
}

TypedText TextToSjis(std::string_view utf8) {
  TypedText typed;
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::optional<char32_t> cp = NextCodePoint(utf8, pos);
    std::optional<std::string> bytes = cp ? TypedCharacter(*cp) : std::nullopt;
    if (bytes) {
      typed.sjis += *bytes;
    } else {
      ++typed.refused;
    }
  }
  return typed;
}

}  // namespace savings
