// UTF-8 typed text converted character by character.
#include "frontends/window/text_input.h"

#include <optional>

#include "console/shift_jis.h"

namespace savings {

TypedText TextToSjis(std::string_view utf8) {
  TypedText typed;
  for (std::size_t pos = 0; pos < utf8.size();) {
    // DecodeUtf8 moves pos on itself, which is why the loop has no step; ill-formed input counts
    // too, so the bytes C0 80 make two refusals.
    std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
    std::optional<std::string> bytes = cp ? SjisBytes(*cp) : std::nullopt;
    if (bytes) {
      typed.sjis += *bytes;
    } else {
      ++typed.refused;
    }
  }
  return typed;
}

}  // namespace savings
