// The Single arithmetic: the four operators, RoundToSingle, NaturalLog and
// Power. Every result passes through RoundToSingle, so rounding, flush to +0
// and the overflow error live in one place.
#include "console/single.h"

#include <cmath>
#include <cstdint>

#include "console/run_time_error.h"

namespace savings {

namespace {

constexpr Single kOne = Single::FromBits(0x3F800000);
constexpr double kSmallest = 0x1p-126;
// Values from here up to 2^-126 round to 2^-126 at 24 significant bits (the
// tie goes to 2^-126, whose last significand bit is 0); below it, to a value
// under 2^-126 that becomes +0. Hardware conversion would round subnormals
// on a coarser grid and give different answers just below 2^-126.
constexpr double kRoundsUpToSmallest = 0x1p-126 - 0x1p-151;

// The binary exponent e with 2^e <= |v| < 2^(e+1), for a non-zero Single.
int BinaryExponent(Single v) { return static_cast<int>((v.bits() >> 23) & 0xFF) - 127; }

Single Negated(Single v) { return v.bits() == 0 ? v : Single::FromBits(v.bits() ^ 0x80000000u); }

// The sum a + b where b is already negated for a subtraction. Operands whose
// exponents are more than 24 apart give the larger one unchanged. Otherwise
// the exact sum fits a double (at most 49 significant bits), so one rounding
// follows.
Single Sum(Single a, Single b) {
  if (b.bits() == 0) return a;
  if (a.bits() == 0) return b;
  const int gap = BinaryExponent(a) - BinaryExponent(b);
  if (gap > 24) return a;
  if (gap < -24) return b;
  return RoundToSingle(static_cast<double>(a.value()) + static_cast<double>(b.value()));
}

bool IsWhole(float y) { return std::trunc(y) == y; }

// Square-and-multiply for a whole exponent 1 to 8, each product a Single
// multiplication of its own.
Single SmallWholePower(Single x, int n) {
  Single r = kOne;
  Single b = x;
  for (;;) {
    if (n % 2 == 1) r = r * b;
    n /= 2;
    if (n == 0) return r;
    b = b * b;
  }
}

// e^(y ln x) for x > 0. The thresholds are compared after t is rounded to a
// Single; t is clamped first so that the conversion stays in float range.
Single GeneralPower(Single x, Single y) {
  static constexpr float kOverflowLimit = std::bit_cast<float>(0x42B17216u);   // 88.722824
  static constexpr float kUnderflowLimit = std::bit_cast<float>(0xC2AEAC4Eu);  // -87.336533
  const double t = static_cast<double>(y.value()) * std::log(static_cast<double>(x.value()));
  const auto t_single = static_cast<float>(std::fmax(-1e30, std::fmin(t, 1e30)));
  if (t_single > kOverflowLimit) RaiseRunTimeError(6, {0x9952, 63});
  if (t_single < kUnderflowLimit) return Single();
  return RoundToSingle(std::exp(t));
}

}  // namespace

Single RoundToSingle(double value) {
  if (!std::isfinite(value)) RaiseRunTimeError(6, {0x9952, 71});
  const double magnitude = std::fabs(value);
  if (magnitude < kSmallest) {
    if (magnitude < kRoundsUpToSmallest) return Single();
    return Single(value < 0 ? -0x1p-126f : 0x1p-126f);
  }
  // From 2^-126 up the float grid is the 24-bit grid, so the conversion
  // rounds to nearest even; past the largest Single it would reach 2^128.
  if (magnitude >= 0x1.ffffffp127) RaiseRunTimeError(6, {0x9952, 79});
  return Single(static_cast<float>(value));
}

Single operator+(Single a, Single b) { return Sum(a, b); }

Single operator-(Single a, Single b) { return Sum(a, Negated(b)); }

// The product of two 24-bit significands is exact in a double.
Single operator*(Single a, Single b) {
  return RoundToSingle(static_cast<double>(a.value()) * static_cast<double>(b.value()));
}

// The double quotient rounded once more to 24 bits is the correctly rounded
// quotient: 53 >= 2 * 24 + 2 makes the double rounding harmless.
Single operator/(Single a, Single b) {
  if (b.bits() == 0) RaiseRunTimeError(11, {0x9952, 95});
  return RoundToSingle(static_cast<double>(a.value()) / static_cast<double>(b.value()));
}

Single NaturalLog(Single x) {
  if (x.value() <= 0) RaiseRunTimeError(5, {0x9952, 100});
  return RoundToSingle(std::log(static_cast<double>(x.value())));
}

Single Power(Single x, Single y) {
  const float xv = x.value();
  const float yv = y.value();
  if (yv == 0) return kOne;
  if (xv == 0) {
    if (yv < 0) RaiseRunTimeError(5, {0x9952, 109});
    return Single();
  }
  if (!IsWhole(yv)) {
    if (xv < 0) RaiseRunTimeError(5, {0x9952, 113});
    return GeneralPower(x, y);
  }
  if (yv >= 1 && yv <= 8) return SmallWholePower(x, static_cast<int>(yv));
  if (yv == -1) return kOne / x;
  if (xv > 0) return GeneralPower(x, y);
  if (std::fabs(yv) >= 16777216.0f) RaiseRunTimeError(5, {0x9952, 119});
  const Single magnitude = GeneralPower(Negated(x), y);
  const bool odd = static_cast<std::int32_t>(yv) % 2 != 0;
  return odd ? Negated(magnitude) : magnitude;
}

}  // namespace savings
