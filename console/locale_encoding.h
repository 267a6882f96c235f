// The character set of the user's locale, as the terminal program and the
// command line both decide it: Shift-JIS where the locale names it, UTF-8
// for everything else. The one rule and the one name for the encoding that
// the console's texts are converted to on their way out and from on their
// way in.
#pragma once

#include <string>
#include <string_view>

namespace savings {

enum class TextEncoding { kUtf8, kShiftJis };

// The locale's codeset as the C library names it ("UTF-8", "SHIFT_JIS"...),
// read from the environment; LC_CTYPE is left at "C" afterwards.
std::string LocaleCodeset();

// Shift-JIS for one of Shift-JIS's codeset names (CP932 and its aliases),
// UTF-8 for any other.
TextEncoding EncodingOfCodeset(std::string_view codeset);

// EncodingOfCodeset of LocaleCodeset.
TextEncoding LocaleEncoding();

}  // namespace savings
