// to_chars for double in its shortest form, made of the C library's printf
// and strtod, for a C++ library that lacks the floating-point overloads.
// Follows to_chars's contract for the plain overload: the fewest significant
// digits that read back as the value, correctly rounded, written in fixed or
// scientific notation, whichever is shorter (fixed on a tie; a whole number
// in fixed notation has all its exact digits), the exponent of at least two
// digits as printf writes it; "inf", "-inf", "nan".
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace savings {

// The shortest correctly rounded significant digits of a finite, nonzero
// magnitude, and the decimal exponent of the first.
inline void ShortestDigits(double magnitude, std::string& digits, int& exponent) {
  char text[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
    if (std::strtod(text, nullptr) == magnitude) break;
  }
  const char* e = std::strchr(text, 'e');
  exponent = std::atoi(e + 1);
  digits.clear();
  for (const char* c = text; c != e; ++c)
    if (*c != '.') digits += *c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

inline std::to_chars_result ShortestToChars(char* first, char* last, double value) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = std::signbit(value) ? "-0" : "0";
  } else {
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += power;
    std::string fixed;
    auto count = static_cast<int>(digits.size());
    if (exponent < 0) {
      fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
      // A whole number is written with all its digits, exactly, as printf's
      // %.0f writes it, not with the shortest digits padded with zeros.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
      fixed = whole;
    } else {
      fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
              digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    text = (value < 0 ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
  }
  if (static_cast<std::size_t>(last - first) < text.size())
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

}  // namespace savings
