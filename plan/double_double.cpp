// The elementary functions of double-double numbers. None calls the C
// library's exp or log, whose last bits differ between C libraries: the
// first guesses of the logarithms are series in doubles written here, and
// what the C library is asked for (frexp, ilogb, ldexp, floor) is exact.
#include "plan/double_double.h"

#include <algorithm>

namespace savings::plan {

namespace {

// log 2 as three doubles, for the reduction of large arguments.
constexpr double kLn2High = 0.6931471805599453;
constexpr double kLn2Middle = 2.3190468138462996e-17;
constexpr double kLn2Low = 5.707708438416212e-34;

// e^t − 1 for |t| <= 2^-9 by its series to t^10/10!, whose next term is
// below 2^-115 of t: the terms from t^6 on are below 2^-60 of t and are
// summed in doubles, the rest in double-doubles.
DoubleDouble Expm1Series(DoubleDouble t) {
  double small = t.hi;
  double tail = 2.755731922398589e-07;  // 1/10!
  tail = tail * small + 2.7557319223985893e-06;
  tail = tail * small + 2.48015873015873e-05;
  tail = tail * small + 0.0001984126984126984;
  tail = tail * small + 0.001388888888888889;  // 1/6!
  DoubleDouble sum =
      DoubleDouble(tail) * t + DoubleDouble(0.008333333333333333, 1.1564823173178714e-19);
  sum = sum * t + DoubleDouble(0.041666666666666664, 2.3129646346357427e-18);
  sum = sum * t + DoubleDouble(0.16666666666666666, 9.25185853854297e-18);
  sum = sum * t + 0.5;
  sum = sum * t + 1.0;
  return sum * t;
}

// e^r − 1 for |r| <= 0.35: the series at r/2^m, then m doublings
// (e^2t − 1 = s·(s + 2) for s = e^t − 1), which keep the relative error of
// a small result.
DoubleDouble Expm1Reduced(DoubleDouble r) {
  if (r.hi == 0) return r;
  int m = std::clamp(std::ilogb(r.hi) + 10, 0, 9);
  DoubleDouble s = Expm1Series(Scale(r, -m));
  for (int step = 0; step < m; ++step) s = s * (s + 2.0);
  return s;
}

// log a for a positive finite double to within a few units of its last
// place: a = m·2^e, m in [√½, √2), log m = 2·atanh(s), s = (m − 1)/(m + 1),
// |s| <= 0.172, by eleven terms of the series.
double RoughLog(double a) {
  int e = 0;
  double m = std::frexp(a, &e);
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  double s = (m - 1) / (m + 1), s2 = s * s;
  double series = 1.0 / 23;
  for (int k = 21; k >= 3; k -= 2) series = series * s2 + 1.0 / k;
  series = series * s2 + 1;
  return static_cast<double>(e) * kLn2High + (2 * s * series + static_cast<double>(e) * kLn2Middle);
}

// log(1 + a) for a > −1 to within a few units: the logarithm of the rounded
// 1 + a, corrected by the ratio of a to what was rounded.
double RoughLog1p(double a) {
  double u = 1 + a;
  if (u == 1) return a;
  return RoughLog(u) * (a / (u - 1));
}

}  // namespace

DoubleDouble Exp(DoubleDouble x) {
  if (x.hi != x.hi) return x;
  if (x.hi > 709.8) return HUGE_VAL;
  if (x.hi < -745.2) return 0.0;
  // x = k·log 2 + r, |r| <= 0.35; k·log 2 subtracted in three parts, each
  // product exact or (the last) far below what counts.
  double k = std::floor(x.hi / kLn2High + 0.5);
  DoubleDouble r = x - TwoProduct(k, kLn2High);
  r = r - TwoProduct(k, kLn2Middle);
  r = r - k * kLn2Low;
  DoubleDouble grown = Expm1Reduced(r) + 1.0;
  // 2^k in two steps, so that 2^1024 or 2^-1074 on the way need not be a
  // double.
  int half = static_cast<int>(k) / 2;
  return Scale(Scale(grown, half), static_cast<int>(k) - half);
}

DoubleDouble Expm1(DoubleDouble x) {
  if (x.hi > -0.35 && x.hi < 0.35) return Expm1Reduced(x);
  if (x.hi < -40) return -1.0 + Exp(x);
  return Exp(x) - 1.0;
}

namespace {

// log(1 + x) for |x| <= 0.42: one Newton step on e^y − 1 = x from a guess
// good to about 2^-52, which squares its error. The step is that small, so
// it needs a double only.
DoubleDouble Log1pNear(DoubleDouble x) {
  double guess = RoughLog1p(x.hi);
  DoubleDouble off = Expm1Reduced(DoubleDouble(guess)) - x;
  return DoubleDouble(guess) - off.hi / (1 + x.hi);
}

}  // namespace

DoubleDouble Log1p(DoubleDouble x) {
  if (x.hi != x.hi) return x;
  if (x.hi >= -0.41 && x.hi <= 0.41) return Log1pNear(x);
  return Log(x + 1.0);
}

// log x = e·log 2 + log(1 + (m − 1)) for x = m·2^e, m in [√½, √2), where
// m − 1 is exact.
DoubleDouble Log(DoubleDouble x) {
  if (x.hi != x.hi || !(x.hi > 0)) return x.hi == 0 ? -HUGE_VAL : DoubleDouble(NAN);
  if (x.hi == HUGE_VAL) return x;
  int e = 0;
  double m = std::frexp(x.hi, &e);
  if (m < 0.70710678118654752) --e;
  DoubleDouble near = Log1pNear(Scale(x, -e) - 1.0);
  if (e == 0) return near;
  double whole = static_cast<double>(e);
  return (TwoProduct(whole, kLn2High) + (whole * kLn2Middle + whole * kLn2Low)) + near;
}

}  // namespace savings::plan
