// The locale's codeset through nl_langinfo.
#include "console/locale_encoding.h"

#include <langinfo.h>

#include <clocale>

namespace savings {

std::string LocaleCodeset() {
  std::setlocale(LC_CTYPE, "");
  std::string codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");
  return codeset;
}

bool IsShiftJisCodeset(std::string_view codeset) {
  return codeset == "SHIFT_JIS" || codeset == "SHIFT-JIS" || codeset == "SJIS" ||
         codeset == "CP932" || codeset == "WINDOWS-31J" || codeset == "MS_KANJI";
}

}  // namespace savings
