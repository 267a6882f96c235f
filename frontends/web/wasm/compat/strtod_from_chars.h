// from_chars for double made of the C library's strtod, for a C++ library
// that lacks the floating-point overloads. Follows from_chars's contract:
// no leading blanks or "+", no hexadecimal form under the general format,
// the value untouched when the text is not a number or out of range.
// strtod is correctly rounded (round to nearest even) in musl and glibc,
// and the "C" locale is the only one here.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace savings {

inline std::from_chars_result StrtodFromChars(const char* first, const char* last, double& value) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || *digits == '+' || *digits == ' ' || *digits == '\t' || *digits == '\n')
    return {first, std::errc::invalid_argument};
  // "0x..." is a zero followed by other text in the general format.
  if (digits + 1 < last && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    last = digits + 1;
  const std::string text(first, last);  // strtod needs the terminating NUL
  char* end = nullptr;
  errno = 0;
  double parsed = std::strtod(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  // strtod flags subnormal results too; from_chars only values it cannot hold.
  if (errno == ERANGE && (parsed == 0 || parsed == HUGE_VAL || parsed == -HUGE_VAL))
    return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc{}};
}

}  // namespace savings
