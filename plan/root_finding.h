// Root finding and minimisation on an interval, apart from any function
// they are used on: Brent's method for a root inside a bracket, and the
// golden-section search for the least value of a function with one turning
// point. Both work on double-doubles (double_double.h), take the function
// as any callable, and say whether they stopped by their test or at their
// step limit.
#pragma once

#include <algorithm>

#include "plan/double_double.h"

namespace savings::plan {

// What a search found: the point, and whether it met its test before the
// step limit (false: the point is the last one tried).
struct SearchResult {
  DoubleDouble at;
  bool converged = true;
};

// A root of f in the bracket [a, b], given f(a) = fa and f(b) = fb of
// opposite signs (or one of them 0): Brent's method, to within about four
// units of 2^-104 of the root (or `smallest`, near 0), in at most
// `max_steps` evaluations of f. A degenerate bracket (a = b) returns a.
template <typename Function>
SearchResult FindRoot(const Function& f, DoubleDouble a, DoubleDouble b, DoubleDouble fa,
                      DoubleDouble fb, int max_steps = 200, double smallest = 0x1p-1022) {
  constexpr double kEps = 0x1p-104;
  if (fa.hi == 0) return {a};
  if (fb.hi == 0 || a == b) return {b};
  DoubleDouble c = a, fc = fa, d = b - a, e = d;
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
    DoubleDouble tolerance = 2 * kEps * Abs(b).hi + smallest;
    DoubleDouble middle = Scale(c - b, -1);
    if (Abs(middle) <= tolerance || fb.hi == 0) return {b};
    if (Abs(e) >= tolerance && Abs(fa) > Abs(fb)) {
      // Inverse quadratic interpolation, or the secant when two points agree.
      DoubleDouble s = fb / fa, p, q;
      if (a == c) {
        p = 2.0 * middle * s;
        q = 1.0 - s;
      } else {
        DoubleDouble r = fb / fc, t = fa / fc;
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

// The point of [lo, hi] where f is least, for f with at most one turning
// point there: the golden-section search, which narrows the interval by
// 0.618 a step, `steps` steps (90 narrow it by 2^-62, past a double's
// precision of the point; the search is run for where f turns, not for
// a digit of it). Always "converged": it has no test but the count.
template <typename Function>
SearchResult LowestPoint(const Function& f, DoubleDouble lo, DoubleDouble hi, int steps = 90) {
  const DoubleDouble kRatio{0.6180339887498949, -5.432115203682506e-17};  // (√5 − 1)/2
  DoubleDouble x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
  DoubleDouble f1 = f(x1), f2 = f(x2);
  for (int step = 0; step < steps; ++step) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kRatio * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kRatio * (hi - lo);
      f2 = f(x2);
    }
  }
  return {f1 <= f2 ? x1 : x2};
}

}  // namespace savings::plan
