// Root finding and minimisation on an interval, apart from any function
// they are used on: Brent's method for a root inside a bracket, and the
// golden-section search for the least value of a function with one turning
// point. Both work on double-doubles (double_double.h) or on doubles, take
// the function as any callable, and say whether they stopped by their test
// or at their step limit (the golden-section search: the interval it
// narrowed to).
#pragma once

#include <algorithm>
#include <cmath>

#include "plan/double_double.h"

namespace savings::plan {

// The two kinds of number the searches work in, and what they need of
// each: the leading double, x/2, |x|, the sign and the unit the search's
// tolerance is counted in (2^-104 of a double-double, 2^-52 of a double).
template <typename Number>
struct Arithmetic;
template <>
struct Arithmetic<DoubleDouble> {
  static constexpr double kEps = 0x1p-104;
  static double Lead(DoubleDouble x) { return x.hi; }
  static DoubleDouble Half(DoubleDouble x) { return Scale(x, -1); }
};
template <>
struct Arithmetic<double> {
  static constexpr double kEps = 0x1p-52;
  static double Lead(double x) { return x; }
  static double Half(double x) { return 0.5 * x; }
};
inline double Abs(double x) { return std::fabs(x); }
inline int Sign(double x) { return (x > 0) - (x < 0); }

// What a search found: the point, and whether it met its test before the
// step limit (false: the point is the last one tried).
template <typename Number>
struct Found {
  Number at;
  bool converged = true;
};

// A root of f in the bracket [a, b], given f(a) = fa and f(b) = fb of
// opposite signs (or one of them 0): Brent's method, to within about four
// units of the number's precision (2^-104 of a double-double, 2^-52 of a
// double) of the root (or `smallest`, near 0), in at most `max_steps`
// evaluations of f. A degenerate bracket (a = b) returns a.
template <typename Number, typename Function>
Found<Number> FindRootOf(const Function& f, Number a, Number b, Number fa, Number fb,
                         int max_steps = 200, double smallest = 0x1p-1022) {
  using Of = Arithmetic<Number>;
  constexpr double kEps = Of::kEps;
  if (Of::Lead(fa) == 0) return {a};
  if (Of::Lead(fb) == 0 || a == b) return {b};
  Number c = a, fc = fa, d = b - a, e = d;
  for (int step = 0; step < max_steps; ++step) {
    if (Sign(fb) == Sign(fc)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (Abs(fc) < Abs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    Number tolerance = 2 * kEps * Of::Lead(Abs(b)) + smallest;
    Number middle = Of::Half(c - b);
    if (Abs(middle) <= tolerance || Of::Lead(fb) == 0) return {b};
    if (Abs(e) >= tolerance && Abs(fa) > Abs(fb)) {
      // Inverse quadratic interpolation, or the secant when two points agree.
      Number s = fb / fa, p, q;
      if (a == c) {
        p = 2.0 * middle * s;
        q = 1.0 - s;
      } else {
        Number r = fb / fc, t = fa / fc;
        p = s * (2.0 * middle * t * (t - r) - (b - a) * (r - 1.0));
        q = (t - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) q = -q;
      p = Abs(p);
      if (2.0 * p < std::min(3.0 * middle * q - Abs(tolerance * q), Abs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = e = middle;
      }
    } else {
      d = e = middle;
    }
    a = b;
    fa = fb;
    b += Abs(d) > tolerance ? d : (middle > 0.0 ? tolerance : -tolerance);
    fb = f(b);
  }
  return {b, false};
}

using SearchResult = Found<DoubleDouble>;

// Brent's method in double-doubles (above).
template <typename Function>
SearchResult FindRoot(const Function& f, DoubleDouble a, DoubleDouble b, DoubleDouble fa,
                      DoubleDouble fb, int max_steps = 200, double smallest = 0x1p-1022) {
  return FindRootOf<DoubleDouble>(f, a, b, fa, fb, max_steps, smallest);
}

// The point of [lo, hi] where f is least, for f with at most one turning
// point there: the golden-section search, which narrows the interval by
// 0.618 a step, `steps` steps (90 narrow it by 2^-62, past a double's
// precision of the point; the search is run for where f turns, not for
// a digit of it), with the interval it has narrowed to. It has no test but
// the count.
template <typename Number>
struct Narrowed {
  Number at, lo, hi;
};
template <typename Number, typename Function>
Narrowed<Number> LowestPointOf(const Function& f, Number lo, Number hi, Number ratio, int steps) {
  Number x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
  Number f1 = f(x1), f2 = f(x2);
  for (int step = 0; step < steps; ++step) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - ratio * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + ratio * (hi - lo);
      f2 = f(x2);
    }
  }
  return {f1 <= f2 ? x1 : x2, lo, hi};
}

// The golden-section search in double-doubles, always "converged".
template <typename Function>
SearchResult LowestPoint(const Function& f, DoubleDouble lo, DoubleDouble hi, int steps = 90) {
  const DoubleDouble kRatio{0.6180339887498949, -5.432115203682506e-17};  // (√5 − 1)/2
  return {LowestPointOf<DoubleDouble>(f, lo, hi, kRatio, steps).at};
}

}  // namespace savings::plan
