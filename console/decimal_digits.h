// The exact decimal digits of a Single and the rounding of a digit string:
// the starting point of both display formats. Pure: no console, no printf,
// no locale.
#pragma once

#include <string>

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

}  // namespace savings
