// Long double products with their rounding errors, for the reading of
// decimal texts and the relation near a zero rate.
#pragma once

namespace savings::plan {

// a·b − (a·b rounded), exactly: Dekker's product, each factor split into
// halves of 32 bits so that their products are exact (fmal is emulated in
// software for long double, and slow).
inline long double ProductError(long double a, long double b) {
  constexpr long double kSplit = 4294967297.0L;  // 2^32 + 1
  auto split = [](long double x, long double& high, long double& low) {
    long double t = kSplit * x;
    high = t - (t - x);
    low = x - high;
  };
  long double a_high, a_low, b_high, b_low;
  split(a, a_high, a_low);
  split(b, b_high, b_low);
  long double product = a * b;
  return ((a_high * b_high - product) + a_high * b_low + a_low * b_high) + a_low * b_low;
}

}  // namespace savings::plan
