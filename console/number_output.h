// PutNumber and PutPicture: a number's display text written at the cursor
// through PutText, with the caller's ending.
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/single.h"

namespace savings {

// The free-format text of v (FreeFormatText), then `ending` (kNone or
// kNewline).
void PutNumber(Console& console, Single v, Ending ending);

// The text of v through `picture` (PictureText), then `ending`.
void PutPicture(Console& console, Single v, std::string_view picture, Ending ending);

}  // namespace savings
