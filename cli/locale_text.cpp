// Argument and output conversion through console/shift_jis.
#include "cli/locale_text.h"

#include "console/shift_jis.h"

namespace savings {

// Converts text one character at a time into Shift-JIS and gives up at the first character that
// cannot be converted, returning the reason instead of a partial text. Under a Shift-JIS locale
// the bytes pass unchanged, here and in SjisToOutput.
std::variant<std::string, Untypable> ArgumentToSjis(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kShiftJis) return std::string(text);
  std::string sjis;
  for (std::size_t pos = 0; pos < text.size();) {
    // DecodeUtf8 moves pos past the character, so its start is kept to quote the character in the
    // refusal.
    std::size_t start = pos;
    std::optional<char32_t> code_point = DecodeUtf8(text, pos);
    if (!code_point) return Untypable{"it is not valid UTF-8"};
    std::optional<std::string> bytes = SjisBytes(*code_point);
    if (!bytes) {
      return Untypable{std::string(text.substr(start, pos - start)) +
                       " has no Shift-JIS form, so the screen refuses it"};
    }
    sjis += *bytes;
  }
  return sjis;
}

std::string SjisToOutput(std::string_view sjis, TextEncoding encoding) {
  return encoding == TextEncoding::kShiftJis ? std::string(sjis) : SjisToUtf8(sjis);
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view TrimBlanks(std::string_view text) {
  text = TrimTrailingBlanks(text);
  // A text of blanks alone is already empty here, and the npos case returns it as empty.
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

}  // namespace savings
