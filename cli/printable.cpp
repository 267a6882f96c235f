// C0 and DEL byte by byte (no Shift-JIS trail byte is one); C1 in its
// two-byte UTF-8 form, C2 80 to C2 9F.
#include "cli/printable.h"

#include <cstdio>

namespace savings {

namespace {

void AppendEscaped(std::string& text, unsigned char byte) {
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  text += escaped;
}

}  // namespace

std::string Printable(std::string_view text, TextEncoding encoding) {
  const bool utf8 = encoding == TextEncoding::kUtf8;
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : 0);
    if (byte < 0x20 || byte == 0x7f) {
      AppendEscaped(shown, byte);
    } else if (utf8 && byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
      AppendEscaped(shown, byte);
      AppendEscaped(shown, next);
      ++i;
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace savings
