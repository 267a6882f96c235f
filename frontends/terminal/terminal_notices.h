// The texts the terminal program shows instead of the screen: while the
// terminal is too small, and for a locale whose character set can show no
// Japanese. Only the words: the renderer clears the screen before them.
#pragma once

#include <string>
#include <string_view>

#include "console/locale_encoding.h"

namespace savings {

// The message shown while the terminal (`columns` x `rows`) is smaller than
// 80x24, in the terminal's encoding.
std::string TooSmallNotice(TextEncoding encoding, int columns, int rows);

// The notice, in ASCII, for a locale whose character set (`codeset`) can
// show no Japanese; with `wait`, it asks for a key.
std::string LocaleNotice(std::string_view codeset, bool wait);

}  // namespace savings
