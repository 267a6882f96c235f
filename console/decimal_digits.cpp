// DecimalDigits and RoundDigits: the exact decimal expansion of a Single,
// worked out with a small base-10^9 integer, and half-up rounding on the
// digit string. Both display formats start here.
#include "console/decimal_digits.h"

#include <array>
#include <cstdint>
#include <string>

namespace savings {

namespace {

// A non-negative whole number in base 10^9, least significant limb first.
// m * 5^149 (about 10^112) is the largest value that a Single needs.
class DecimalInteger {
 public:
  // A significand, below 2^24 and so one limb.
  explicit DecimalInteger(std::uint32_t significand) { limbs_[0] = significand; }

  // Multiplies by factor, which must be below 2^32.
  void Multiply(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = limbs_[i] * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }

  // Multiplies by base^exponent in steps of base^step, which fits 32 bits.
  void MultiplyByPower(std::uint64_t base, int step, int exponent) {
    std::uint64_t chunk = 1;
    for (int i = 0; i < step; ++i) chunk *= base;
    for (; exponent >= step; exponent -= step) Multiply(chunk);
    std::uint64_t rest = 1;
    for (int i = 0; i < exponent; ++i) rest *= base;
    Multiply(rest);
  }

  std::string Text() const {
    std::string text = std::to_string(limbs_[size_ - 1]);
    for (int i = size_ - 2; i >= 0; --i) {
      std::uint32_t limb = limbs_[i];
      char group[9];
      for (int j = 8; j >= 0; --j, limb /= 10) group[j] = static_cast<char>('0' + limb % 10);
      text.append(group, 9);
    }
    return text;
  }

 private:
  static constexpr std::uint64_t kBase = 1'000'000'000;
  std::array<std::uint32_t, 14> limbs_{};
  int size_ = 1;
};

// Adds one to a string of decimal digits; true when it carried out of the
// first digit (the digits are then all zeros).
bool Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

void RemoveTrailingZeros(std::string& digits, int& scale) {
  const auto last = digits.find_last_not_of('0');
  if (last == std::string::npos) {
    digits = "0";
    return;
  }
  scale += static_cast<int>(digits.size() - 1 - last);
  digits.resize(last + 1);
}

}  // namespace

void RoundDigits(std::string& digits, int& scale, int m) {
  const int n = static_cast<int>(digits.size());
  if (n > m) {
    const bool round_up = digits[m] >= '5';
    digits.resize(m);
    scale += n - m;
    if (round_up && Increment(digits)) {
      digits = "1";
      scale += m;
    }
  }
  RemoveTrailingZeros(digits, scale);
}

// |v| = significand * 2^exponent exactly. For a negative exponent that is
// significand * 5^-exponent * 10^exponent, a whole number of decimal digits.
Digits DecimalDigits(Single v) {
  const std::uint32_t bits = v.bits();
  const char sign = (bits >> 31) != 0 ? '-' : ' ';
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  if (biased == 0) return {' ', "0", 0};  // zero: a Single is never subnormal
  std::uint32_t significand = (bits & 0x7FFFFF) | 0x800000;
  int exponent = biased - 150;
  while (exponent < 0 && significand % 2 == 0) {
    significand /= 2;
    ++exponent;
  }
  DecimalInteger whole(significand);
  int scale = 0;
  if (exponent >= 0) {
    whole.MultiplyByPower(2, 31, exponent);
  } else {
    whole.MultiplyByPower(5, 13, -exponent);
    scale = exponent;
  }
  Digits result{sign, whole.Text(), scale};
  RoundDigits(result.digits, result.scale, 16);
  return result;
}

}  // namespace savings
