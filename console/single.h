// Single: the binary32 value type of every quantity, whose operators carry
// the program's rounding and error rules (round to nearest even, flush to +0
// below 2^-126, RunTimeError 6 on overflow, 11 on a zero divisor, and the
// exponent-gap rule of addition and subtraction). Nothing else does
// arithmetic on quantities.
#pragma once

#include <bit>
#include <cstdint>

namespace savings {

class Single {
 public:
  constexpr Single() = default;

  // A Single from a bit pattern that is finite, normal or zero; used for the
  // program's constants.
  static constexpr Single FromBits(std::uint32_t bits) {
    return Single(std::bit_cast<float>(bits));
  }
  constexpr std::uint32_t bits() const { return std::bit_cast<std::uint32_t>(value_); }
  constexpr float value() const { return value_; }

  friend Single operator+(Single a, Single b);
  friend Single operator-(Single a, Single b);
  friend Single operator*(Single a, Single b);
  friend Single operator/(Single a, Single b);
  friend constexpr bool operator==(Single a, Single b) { return a.value_ == b.value_; }

 private:
  explicit constexpr Single(float value) : value_(value) {}
  friend Single RoundToSingle(double value);
  float value_ = 0.0f;
};

// A double to the nearest Single: ties to even, error 6 at 2^128 and beyond,
// +0 below 2^-126.
Single RoundToSingle(double value);

// ln x; error 5 for x <= 0.
Single NaturalLog(Single x);

// x raised to y, by the cases in their fixed order (see single.cpp).
Single Power(Single x, Single y);

}  // namespace savings
