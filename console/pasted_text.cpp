// PasteAsKeys: one line of pasted text, cut to what one entry holds.
#include "console/pasted_text.h"

#include <optional>
#include <string>

#include "console/line_buffer.h"
#include "console/shift_jis.h"

namespace savings {

namespace {

constexpr std::uint8_t kReturn = 0x0D;
constexpr char32_t kTab = U'\t';

// A C0 control character or DEL: a paste carries no ESC or CTRL+C of its own.
bool IsControl(char32_t c) { return (c < 0x20 && c != kTab) || c == 0x7F; }

}  // namespace

PastedKeys PasteAsKeys(std::string_view utf8) {
  PastedKeys pasted;
  std::size_t bytes = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (utf8[pos] == '\r' || utf8[pos] == '\n') {
      pasted.keys.push_back(Key::Byte(kReturn));
      break;
    }
    std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
    std::optional<std::string> sjis = cp && !IsControl(*cp) ? SjisBytes(*cp) : std::nullopt;
    if (!sjis) {
      ++pasted.refused;
      continue;
    }
    if (bytes + sjis->size() > LineBuffer::kCapacity) {
      ++pasted.refused;
      break;
    }
    bytes += sjis->size();
    for (char byte : *sjis) pasted.keys.push_back(Key::Byte(static_cast<std::uint8_t>(byte)));
  }
  return pasted;
}

}  // namespace savings
