// Double-double numbers: a value held as the unevaluated sum hi + lo of two
// doubles, |lo| at most half a unit in the last place of hi, about 106
// bits. Every operation is built from the additions, subtractions,
// multiplications and divisions of doubles alone, which IEEE 754 rounds to
// nearest in the same way on every target; so the plan's solver gives the
// same bits with gcc and clang, optimised or not, natively and in
// WebAssembly. Long double cannot: it is 80 bits on x86-64 and 128 bits
// (in software) in WebAssembly.
//
// Two things the compiler must not do in files that include this: contract
// a product and a sum into a fused multiply-add, which would change the
// rounding the error-free transformations below rely on, and evaluate
// doubles in a wider format. Every build sets -ffp-contract=off and
// -fno-fast-math (cmake/SavingsFlags.cmake, the WebAssembly build included);
// the wider format is refused here.
//
// A product's rounding error (TwoProduct) is taken in one of two ways that
// give the same bits. Dekker's split works on every target: about 17
// operations, each waiting on the one before. On an x86-64 processor that
// has a fused multiply-add, fma(a, b, −a·b) gives the error in one
// instruction. The choice is made at run time, once at start-up
// (`fused_products`), since the x86-64 baseline that the program is built
// for has no fused multiply-add and the program must run where it is
// missing; the instruction is written out as inline assembly, because the
// compiler may not emit it in code built for that baseline. WebAssembly and
// other targets take Dekker's split alone (WebAssembly's fma is emulated in
// software). The two agree because both give the exact error a·b − round(a·b),
// and the fused instruction is only used where Dekker's is exact: a finite
// product of magnitude 2^-960 or more. There every partial product of the
// split is a multiple of ulp(a)·ulp(b) > 2^-106·|a·b| > 2^-1067, so none
// loses a bit to underflow (near overflow the factors are scaled first, see
// DekkerProduct); the exact error is then a double, which fma gives
// unrounded, and a zero error is +0 in both. Nearer underflow, where
// neither is exact and the two can differ, Dekker's split is used as in
// every build.
#pragma once

#include <cfloat>
#include <cmath>
#include <type_traits>

static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated as doubles");
static_assert(DBL_MANT_DIG == 53, "double must be IEEE 754 binary64");

namespace savings::plan {

struct DoubleDouble {
  double hi = 0;
  double lo = 0;

  constexpr DoubleDouble() = default;
  // Implicit: every double is a double-double.
  constexpr DoubleDouble(double value) : hi(value) {}  // NOLINT
  constexpr DoubleDouble(double high, double low) : hi(high), lo(low) {}
};

// Whether a double is neither infinite nor NaN, usable where std::isfinite
// is not constexpr.
constexpr bool IsFiniteDouble(double a) { return a - a == 0; }

// The operations are forced inline: each is a few instructions, and a call
// costs more than it.

// The sum and its rounding error, exactly: a + b = sum + error.
[[gnu::always_inline]] constexpr DoubleDouble TwoSum(double a, double b) {
  double sum = a + b;
  double b_part = sum - a;
  return {sum, (a - (sum - b_part)) + (b - b_part)};
}

// The same when |a| >= |b| (or a is 0).
[[gnu::always_inline]] constexpr DoubleDouble FastTwoSum(double a, double b) {
  double sum = a + b;
  return {sum, b - (sum - a)};
}

// a as high + low, each of at most 26 significant bits, so that their
// products are exact: 2^27 + 1 splits a 53-bit significand. For |a| up to
// 2^996, where the product by the constant cannot overflow.
[[gnu::always_inline]] constexpr DoubleDouble Split(double a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  double t = kSplitter * a;
  double high = t - (t - a);
  return {high, a - high};
}

// The error of product = round(a·b) from the halves of a and b (Dekker):
// exact unless a·b is near underflow, for factors up to 2^996 and a product
// up to 2^1000, where no half nor product of halves overflows.
[[gnu::always_inline]] constexpr double DekkerError(double a, double b, double product) {
  DoubleDouble x = Split(a), y = Split(b);
  return ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
}

// The error of a product beyond DekkerError's bounds: the larger factor
// taken 2^28 times smaller. With the product beyond 2^1000, so is the
// product, and its error is scaled back; otherwise (a factor beyond 2^996,
// the other below 2^4) the other factor 2^28 times larger, the same
// product. Each scaling is exact there, none of these products is near
// underflow, and the error is the exact value, as it is within the bounds.
// Out of line: it is rare, and the products that inline it are many.
[[gnu::noinline]] constexpr double LargeDekkerError(double a, double b, double product) {
  constexpr double kDown = 0x1p-28, kUp = 0x1p28;
  bool a_larger = (a < 0 ? -a : a) >= (b < 0 ? -b : b);
  double large = a_larger ? a : b, small = a_larger ? b : a;
  if (product > 0x1p1000 || product < -0x1p1000)
    return DekkerError(large * kDown, small, product * kDown) * kUp;
  return DekkerError(large * kDown, small * kUp, product);
}

// The product and its rounding error, exactly: a·b = product + error,
// unless the product underflows.
[[gnu::always_inline]] constexpr DoubleDouble DekkerProduct(double a, double b) {
  constexpr double kLargeProduct = 0x1p1000, kLargeFactor = 0x1p996;
  double product = a * b;
  if (!IsFiniteDouble(product)) return product;
  double size = product < 0 ? -product : product;
  double size_a = a < 0 ? -a : a, size_b = b < 0 ? -b : b;
  if (size <= kLargeProduct && size_a <= kLargeFactor && size_b <= kLargeFactor)
    return {product, DekkerError(a, b, product)};
  return {product, LargeDekkerError(a, b, product)};
}

// Whether TwoProduct takes the fused multiply-add: from start-up, whether
// the processor has one (ProcessorHasFusedMultiplyAdd). Before that, in
// other files' static initialisers, it is false, which gives the same bits.
// Tests turn it off to run Dekker's split where the processor has the
// instruction; nothing else writes it, and never while another thread
// computes.
extern bool fused_products;
// Whether this program runs on an x86-64 processor with a fused
// multiply-add (and an operating system that keeps its registers).
bool ProcessorHasFusedMultiplyAdd();

// Where Dekker's error is exact (see the top): a finite product not near
// underflow. There the fused multiply-add may give it.
[[gnu::always_inline]] inline bool FusedProductIsDekkers(double product) {
  constexpr double kSmallest = 0x1p-960;
  double size = std::fabs(product);
  return size >= kSmallest && size <= DBL_MAX;
}

#if defined(__x86_64__)
// a·b + c rounded once, by the processor's instruction: only where
// ProcessorHasFusedMultiplyAdd().
[[gnu::always_inline]] inline double FusedMultiplyAdd(double a, double b, double c) {
  asm("vfmadd231sd {%2, %1, %0|%0, %1, %2}" : "+x"(c) : "x"(a), "xm"(b));
  return c;
}
#endif

[[gnu::always_inline]] constexpr DoubleDouble TwoProduct(double a, double b) {
#if defined(__x86_64__)
  if (!std::is_constant_evaluated() && fused_products) {
    double product = a * b;
    if (FusedProductIsDekkers(product)) return {product, FusedMultiplyAdd(a, b, -product)};
  }
#endif
  return DekkerProduct(a, b);
}

[[gnu::always_inline]] constexpr DoubleDouble operator-(DoubleDouble a) { return {-a.hi, -a.lo}; }

// Sums with a relative error of a few units of 2^-106, whatever the signs.
[[gnu::always_inline]] constexpr DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
  DoubleDouble high = TwoSum(a.hi, b.hi);
  if (!IsFiniteDouble(high.hi)) return high.hi;
  DoubleDouble low = TwoSum(a.lo, b.lo);
  high = FastTwoSum(high.hi, high.lo + low.hi);
  return FastTwoSum(high.hi, high.lo + low.lo);
}
[[gnu::always_inline]] constexpr DoubleDouble operator-(DoubleDouble a, DoubleDouble b) {
  return a + -b;
}

// a + b where the two do not cancel (the same sign, or |b| far below |a|),
// as in the steps of a series: one TwoSum instead of two, to within a few
// units of 2^-106 of |a| + |b|.
[[gnu::always_inline]] constexpr DoubleDouble AddNoCancel(DoubleDouble a, DoubleDouble b) {
  DoubleDouble high = TwoSum(a.hi, b.hi);
  if (!IsFiniteDouble(high.hi)) return high.hi;
  return FastTwoSum(high.hi, high.lo + (a.lo + b.lo));
}

[[gnu::always_inline]] constexpr DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
  DoubleDouble product = TwoProduct(a.hi, b.hi);
  if (!IsFiniteDouble(product.hi)) return product.hi;
  return FastTwoSum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

// Three quotient digits of 53 bits, each from what is left.
constexpr DoubleDouble operator/(DoubleDouble a, DoubleDouble b) {
  double q1 = a.hi / b.hi;
  if (!IsFiniteDouble(q1) || q1 == 0) return q1;
  DoubleDouble rest = a - b * q1;
  double q2 = rest.hi / b.hi;
  rest = rest - b * q2;
  double q3 = rest.hi / b.hi;
  DoubleDouble q = FastTwoSum(q1, q2);
  return q + q3;
}

// a / b for doubles whose quotient digits leave exact remainders: the same
// three digits and the same sum as DoubleDouble(a) / DoubleDouble(b), the
// double-double steps of the general division that add only zeros left
// out. Each remainder a − q·b of a correctly rounded q is a double
// (Sterbenz takes the product's high part off exactly, and the rest is
// that double), so it is taken with two subtractions instead of a sum of
// double-doubles. That holds while no product or remainder falls below
// 2^-969 (where Dekker's product loses bits) and none overflows: callers
// keep a and b within 2^±200, which the check below makes sure of.
constexpr DoubleDouble Quotient(double a, double b) {
  constexpr double kSmall = 0x1p-200, kLarge = 0x1p200;
  double size_a = a < 0 ? -a : a, size_b = b < 0 ? -b : b;
  if (!(size_a >= kSmall && size_a <= kLarge && size_b >= kSmall && size_b <= kLarge))
    return DoubleDouble(a) / DoubleDouble(b);
  double q1 = a / b;
  DoubleDouble product = TwoProduct(b, q1);
  double rest = (a - product.hi) - product.lo;
  double q2 = rest / b;
  product = TwoProduct(b, q2);
  rest = (rest - product.hi) - product.lo;
  double q3 = rest / b;
  return FastTwoSum(q1, q2) + q3;
}

// rest − b·q as the general division takes it for b = DoubleDouble(b),
// b > 0 and q = RN(rest.hi/b): for QuotientByDouble below.
[[gnu::always_inline]] constexpr DoubleDouble LessDigitProduct(DoubleDouble rest, double b,
                                                               double q) {
  DoubleDouble product = TwoProduct(b, q);
  DoubleDouble low = TwoSum(rest.lo, -(product.lo + 0.0));
  DoubleDouble high = FastTwoSum(rest.hi - product.hi, 0.0 + low.hi);
  return FastTwoSum(high.hi, high.lo + low.lo);
}

// a / b for a double-double a and a double b > 0: the same three digits
// and the same sum as a / DoubleDouble(b), the steps that add only zeros
// left out. Each digit q is the remainder's high part over b, correctly
// rounded, so that the high part of b·q comes off that high part exactly
// (Sterbenz) and the sum of the two needs no error term (the general sum's
// is +0); the product's terms of b's low part are +0 for b > 0, and adding
// +0 is kept where the general steps add it, for the sign of a zero. The
// same range as Quotient: a and b within 2^±200, else the general division.
constexpr DoubleDouble QuotientByDouble(DoubleDouble a, double b) {
  constexpr double kSmall = 0x1p-200, kLarge = 0x1p200;
  double size_a = a.hi < 0 ? -a.hi : a.hi;
  if (!(size_a >= kSmall && size_a <= kLarge && b >= kSmall && b <= kLarge))
    return a / DoubleDouble(b);
  double q1 = a.hi / b;
  DoubleDouble rest = LessDigitProduct(a, b, q1);
  double q2 = rest.hi / b;
  rest = LessDigitProduct(rest, b, q2);
  double q3 = rest.hi / b;
  return FastTwoSum(q1, q2) + q3;
}

constexpr DoubleDouble& operator+=(DoubleDouble& a, DoubleDouble b) { return a = a + b; }
constexpr DoubleDouble& operator-=(DoubleDouble& a, DoubleDouble b) { return a = a - b; }
constexpr DoubleDouble& operator*=(DoubleDouble& a, DoubleDouble b) { return a = a * b; }
constexpr DoubleDouble& operator/=(DoubleDouble& a, DoubleDouble b) { return a = a / b; }

// Comparisons of normalised values (every operation above returns one):
// hi decides unless the two his are equal.
constexpr bool operator==(DoubleDouble a, DoubleDouble b) { return a.hi == b.hi && a.lo == b.lo; }
constexpr bool operator<(DoubleDouble a, DoubleDouble b) {
  return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}
constexpr bool operator>(DoubleDouble a, DoubleDouble b) { return b < a; }
constexpr bool operator<=(DoubleDouble a, DoubleDouble b) { return !(b < a); }
constexpr bool operator>=(DoubleDouble a, DoubleDouble b) { return !(a < b); }

constexpr DoubleDouble Abs(DoubleDouble a) { return a.hi < 0 ? -a : a; }
constexpr int Sign(DoubleDouble a) { return (a.hi > 0) - (a.hi < 0); }
// The double nearest the value (hi, for a normalised value), never −0.
constexpr double Nearest(DoubleDouble a) { return a.hi == 0 ? 0.0 : a.hi; }
inline bool IsFinite(DoubleDouble a) { return std::isfinite(a.hi); }
// a·2^e, exactly (short of overflow and underflow).
inline DoubleDouble Scale(DoubleDouble a, int e) {
  return {std::ldexp(a.hi, e), std::ldexp(a.lo, e)};
}
// The greatest whole number at or below a, exactly.
inline DoubleDouble Floor(DoubleDouble a) {
  double high = std::floor(a.hi);
  if (high != a.hi) return high;
  return FastTwoSum(high, std::floor(a.lo));
}
inline DoubleDouble Ceil(DoubleDouble a) { return -Floor(-a); }

// e^x, e^x − 1, log x and log(1 + x), with a relative error of about 2^-100
// (e^x's grows with |x| to about 2^-96 near the ends of the range), built
// from the operations above alone. Outside the range of a double, Exp and
// Expm1 give ±infinity or their limits; Log and Log1p take x > 0 and
// x > −1.
DoubleDouble Exp(DoubleDouble x);
DoubleDouble Expm1(DoubleDouble x);
DoubleDouble Log(DoubleDouble x);
DoubleDouble Log1p(DoubleDouble x);

}  // namespace savings::plan
