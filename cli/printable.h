// Texts from the command line shown in error messages: the control bytes
// in them (ESC, CR, the C1 controls in UTF-8) written as \xHH, so that an
// argument cannot move the cursor, recolour or retitle the terminal that
// shows the message. Every other byte stays as it is. The C1 controls are
// looked for only in a UTF-8 text: in Shift-JIS, C2 is a half-width katakana
// and 80 to 9F a lead byte.
#pragma once

#include <string>
#include <string_view>

#include "console/locale_encoding.h"

namespace savings {

std::string Printable(std::string_view text, TextEncoding encoding);

}  // namespace savings
