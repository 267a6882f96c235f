// The locale's codeset through nl_langinfo.
#include "console/locale_encoding.h"

#include <langinfo.h>

#include <clocale>

namespace savings {

// Turns the environment's codeset name into one of two encodings, switching the process-wide
// LC_CTYPE to the environment's locale just for the query.
std::string LocaleCodeset() {
  std::setlocale(LC_CTYPE, "");
  // Copied before the next setlocale call, which may overwrite the buffer nl_langinfo returns.
  std::string codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");
  return codeset;
}

TextEncoding EncodingOfCodeset(std::string_view codeset) {
  const bool shift_jis = codeset == "SHIFT_JIS" || codeset == "SHIFT-JIS" || codeset == "SJIS" ||
                         codeset == "CP932" || codeset == "WINDOWS-31J" || codeset == "MS_KANJI";
  return shift_jis ? TextEncoding::kShiftJis : TextEncoding::kUtf8;
}

TextEncoding LocaleEncoding() { return EncodingOfCodeset(LocaleCodeset()); }

}  // namespace savings
