// The character set of the user's locale, as the terminal program and its
// command line both decide it: Shift-JIS where the locale names it, UTF-8
// for everything else.
#pragma once

#include <string>
#include <string_view>

namespace savings {

// The locale's codeset as the C library names it ("UTF-8", "SHIFT_JIS"...),
// read from the environment; LC_CTYPE is left at "C" afterwards.
std::string LocaleCodeset();

// Whether a codeset name is one of Shift-JIS's (CP932 and its aliases).
bool IsShiftJisCodeset(std::string_view codeset);

}  // namespace savings
