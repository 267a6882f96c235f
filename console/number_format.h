// The display formats of numbers as texts: the free format and the picture
// format, both built on DecimalDigits. Exact decimal work on the binary
// value: no printf, no locale, no console (number_output.h writes them).
#pragma once

#include <string>
#include <string_view>

#include "console/single.h"

namespace savings {

// The free-format text of v, with its sign position and trailing blank.
std::string FreeFormatText(Single v);

// The text of v through a NumberPicture such as "###.#####"; RunTimeError 5
// for an empty picture, one without "#", or a field over 24 positions.
std::string PictureText(Single v, std::string_view picture);

}  // namespace savings
