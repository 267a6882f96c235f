// The words of the too-small message and the locale notice.
#include "frontends/terminal/terminal_notices.h"

#include "console/shift_jis.h"

namespace savings {

// Puts the two messages together as strings and writes nothing itself; only the first needs the
// terminal's encoding, as the second's own words are ASCII.
std::string TooSmallNotice(TextEncoding encoding, int columns, int rows) {
  std::string_view japanese = "端末を 80x24 以上に広げてください";
  std::string message =
      encoding == TextEncoding::kUtf8 ? std::string(japanese) : Utf8ToSjis(japanese);
  // ASCII letters and digits have the same bytes in UTF-8 and Shift-JIS, so this part needs no
  // conversion.
  message += "\r\nTerminal " + std::to_string(columns) + "x" + std::to_string(rows) +
             " is too small: 80x24 needed.";
  return message;
}

std::string LocaleNotice(std::string_view codeset, bool wait) {
  std::string message =
      "The locale's character set is " + std::string(codeset) +
      ": it cannot show Japanese.\r\n"
      "The calculator draws its screen in UTF-8. For a clean screen, start it with\r\n"
      "a UTF-8 or Shift-JIS locale, for example LANG=C.UTF-8 or LANG=ja_JP.UTF-8.\r\n";
  // No line break follows, so the cursor stays behind the prompt.
  if (wait) message += "Press any key to go on.";
  return message;
}

}  // namespace savings
