// The display formats of numbers: the exact decimal digits of a Single, the
// rounding of a digit string, the free format (PutNumber) and the picture
// format (PutPicture). Exact decimal work on the binary value: no printf, no
// locale.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/single.h"

namespace savings {

struct Digits {
  char sign;           // ' ' for v >= 0, '-' for v < 0
  std::string digits;  // 1-16 digits, no trailing zeros; "0" for zero
  int scale;           // digits * 10^scale is |v| to 16 significant digits
  friend bool operator==(const Digits&, const Digits&) = default;
};

// The sign, the exact decimal value of |v| rounded half up to 16 significant
// digits with trailing zeros removed, and its scale.
Digits DecimalDigits(Single v);

// Keeps `m` digits, rounding half up on the digit string; trailing zeros go
// into the scale.
void RoundDigits(std::string& digits, int& scale, int m);

// The free-format text of v, with its sign position and trailing blank.
std::string FreeFormatText(Single v);

// The text of v through a NumberPicture such as "###.#####"; RunTimeError 5
// for an empty picture, one without "#", or a field over 24 positions.
std::string PictureText(Single v, std::string_view picture);

// Write the texts above through PutText with the caller's ending (kNone or
// kNewline).
void PutNumber(Console& console, Single v, Ending ending);
void PutPicture(Console& console, Single v, std::string_view picture, Ending ending);

}  // namespace savings
