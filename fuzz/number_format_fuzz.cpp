// The display formats over every Single: the first four bytes are the bit
// pattern (patterns a Single cannot hold are skipped), the rest a picture.
// The digits of DecimalDigits must read back as the same Single; the three
// pictures of the program never raise; any other picture raises at most 5.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/decimal_digits.h"
#include "console/number_format.h"
#include "console/parse_number.h"
#include "console/run_time_error.h"

namespace {

bool IsSingle(std::uint32_t bits) {
  const std::uint32_t biased = (bits >> 23) & 0xFF;
  if (biased == 0xFF) return false;   // infinity, NaN
  if (biased == 0) return bits == 0;  // only +0: no -0, no subnormal
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > 4 + 255) return -1;
  std::uint32_t bits;
  std::memcpy(&bits, data, 4);
  if (!IsSingle(bits)) return -1;
  const savings::Single v = savings::Single::FromBits(bits);

  const savings::Digits digits = savings::DecimalDigits(v);
  const std::string text = digits.sign + digits.digits + "E" + std::to_string(digits.scale);
  if (savings::RoundToSingle(savings::ParseNumber(text)).bits() != bits) std::abort();

  if (savings::FreeFormatText(v).size() > 15) std::abort();
  for (const char* picture : {"###.#####", "####", "##########,"}) savings::PictureText(v, picture);
  try {
    savings::PictureText(v, std::string_view(reinterpret_cast<const char*>(data + 4), size - 4));
  } catch (const savings::RunTimeError& error) {
    if (error.number != 5) std::abort();
  }
  return 0;
}
