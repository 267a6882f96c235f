// ParseNumber over any bytes up to 255: it returns a finite double, 0 or at
// least the smallest normal double in magnitude, or raises error 2, 6 or 13.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/parse_number.h"
#include "console/run_time_error.h"
#include "console/single.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 255) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double value;
  try {
    value = savings::ParseNumber(text);
  } catch (const savings::RunTimeError& error) {
    if (error.number != 2 && error.number != 6 && error.number != 13) std::abort();
    return 0;
  }
  if (!std::isfinite(value) || (value != 0 && std::fabs(value) < DBL_MIN)) std::abort();
  try {
    savings::RoundToSingle(value);
  } catch (const savings::RunTimeError& error) {
    if (error.number != 6) std::abort();
  }
  return 0;
}
