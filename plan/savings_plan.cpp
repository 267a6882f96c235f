// The solves of the savings-plan relation, in double-double numbers, each
// answer rounded once to the double nearest it. Every form is written so
// that no step cancels where the answer does not: (1+i)^n as
// exp(n·log1p(i)), (1+i)^n − 1 as expm1(n·log1p(i)) (or by squaring, for a
// whole number of periods: WholeGrowth), and for growth the
// relation divided by (1+i)^n, so that nothing overflows on the way to an
// answer that does not.
#include "plan/savings_plan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "plan/root_finding.h"
#include "plan/translate.h"
#include "plan/wide_answer.h"

namespace savings::plan {

namespace {

using Real = DoubleDouble;

// The rate a period after tax, as a fraction: rate·(100 − tax)/(100·100·k).
Real PeriodRate(const Plan& plan) {
  return QuotientByDouble(plan.rate * (100.0 - plan.tax),
                          10000.0 * static_cast<double>(plan.per_year));
}

Real Periods(const Plan& plan) { return plan.years * static_cast<double>(plan.per_year); }

// The deposit grown to the end of its period: deposit·(1 + i·b).
Real PeriodDeposit(const Plan& plan, Real i) {
  return plan.begin ? plan.deposit + plan.deposit * i : plan.deposit;
}

// (1+a)·(1+b) − 1 = a + b + a·b for two growths a and b of one sign, each
// of 1 + i raised to some power, in one pass: the product's and the sum's
// exact errors gathered with the low parts in one double, normalised once.
// With u = 2^-53 and the terms' sizes A = |a| + |b|, P = |a·b|, the
// roundings of the low parts and the cross products (the product of the
// two low parts is left out) come to at most u²·(7·A + 18·P). For a and b
// above 0 that is at most 4.5 units of 2^-104 of the result; for a and b
// in (−1/2, 0) the result's size is A − P >= 3·A/4, and the bound at most
// 3.9 units of it. Nothing cancels beyond that, so a small growth keeps its
// relative precision.
[[gnu::always_inline]] inline Real GrowthProduct(Real a, Real b) {
  DoubleDouble product = TwoProduct(a.hi, b.hi);
  double cross = a.hi * b.lo + a.lo * b.hi;
  DoubleDouble sum = TwoSum(a.hi, b.hi);
  DoubleDouble high = TwoSum(sum.hi, product.hi);
  double low = high.lo + (sum.lo + ((a.lo + b.lo) + (product.lo + cross)));
  return FastTwoSum(high.hi, low);
}

// The same for a = b = g: (1+g)² − 1 = 2g + g², whose sum of the two
// growths is exact; the same bound.
[[gnu::always_inline]] inline Real GrowthSquare(Real g) {
  DoubleDouble square = TwoProduct(g.hi, g.hi);
  double cross = 2 * (g.hi * g.lo);
  DoubleDouble high = TwoSum(2 * g.hi, square.hi);
  double low = high.lo + (2 * g.lo + (square.lo + cross));
  return FastTwoSum(high.hi, low);
}

// (1+i)^n − 1 for a whole n of periods, by squaring: each step, a square
// or a product of two powers, within 4.5 units of 2^-104 of its result. An
// error ε relative to a power (1+i)^m − 1 moves (1+i)^n − 1 = e^x − 1,
// x = n·log1p(i), by at most (1 + |x|)·ε relative to it (x·e^x/(e^x − 1)
// <= 1 + x above 0; below it |x|/(e^|x| − 1) <= 1 times (e^y − 1)/y <= 1 + y
// for y = −log1p(g) <= log 2), so the at most 32 steps leave the result
// within 144·(1 + |x|) units of (1+i)^n − 1 for the i given. Some steps
// instead of the logarithm and the exponential, for the n of any plan a
// person makes; none for a fraction of a period, an n beyond 2^16, or a
// growth whose (1+i)^n falls below 1/2 (where 1 + the growth would lose
// bits to the cancellation; every power on the way to one that does not
// stays above 1/2 too, as the steps' bound takes) or rises past 2^900
// (near the end of a double, where the general form decides how it
// behaves; a step that overflows gives a NaN, refused the same way).
constexpr double kMostWholePeriods = 65536;
std::optional<Real> WholeGrowth(Real i, Real n) {
  if (!(n.lo == 0 && n.hi >= 1 && n.hi <= kMostWholePeriods && std::floor(n.hi) == n.hi))
    return std::nullopt;
  auto count = static_cast<std::uint32_t>(n.hi);
  Real power = i;  // (1+i)^(2^k) − 1
  while ((count & 1) == 0) {
    power = GrowthSquare(power);
    count >>= 1;
  }
  Real result = power;
  for (count >>= 1; count != 0; count >>= 1) {
    power = GrowthSquare(power);
    if (count & 1) result = GrowthProduct(result, power);
  }
  if (!(result.hi > -0.5 && result.hi < 0x1p900)) return std::nullopt;
  return result;
}

// e − 1 and 1/e − 1, rounded: where (1+i)^n − 1 lies when n·log1p(i) = ±1.
constexpr double kEMinusOne = 1.718281828459045;
constexpr double kInverseEMinusOne = -0.6321205588285577;

// The powers of 1 + i over n periods: from the whole-period growth where
// there is one, else as exp(n·log1p(i)) and expm1(n·log1p(i)).
struct Compounding {
  Real i, n;
  std::optional<Real> whole;  // (1+i)^n − 1
  Real w;                     // log1p(i), where there is no whole growth

  Compounding(Real rate, Real periods, bool whole_periods = true)
      : i(rate),
        n(periods),
        whole(whole_periods ? WholeGrowth(rate, periods) : std::nullopt),
        w(whole ? Real(0.0) : Log1p(rate)) {}

  // Whether the balance falls or stays (i <= 0), so that (1+i)^n <= 1.
  bool Falls() const { return whole ? i <= 0.0 : w <= 0.0; }
  // (1+i)^n, (1+i)^n − 1, (1+i)^−n and (1+i)^−n − 1.
  Real Up() const { return whole ? *whole + 1.0 : Exp(n * w); }
  Real UpMinusOne() const { return whole ? *whole : Expm1(n * w); }
  Real Down() const { return whole ? 1.0 / (*whole + 1.0) : Exp(-n * w); }
  Real DownMinusOne() const { return whole ? -*whole / (*whole + 1.0) : Expm1(-n * w); }
  // ((1+i)^n − 1)/i, n at i = 0.
  Real GrowthOverRate() const { return i == 0.0 ? n : UpMinusOne() / i; }
  // (1 − (1+i)^−n)/i, n at i = 0: the same for the relation divided by (1+i)^n.
  Real DiscountOverRate() const { return i == 0.0 ? n : -DownMinusOne() / i; }
};

// A product that is 0 when `a` is, even against an infinite `b`.
[[gnu::always_inline]] inline Real Times(Real a, Real b) { return a == 0.0 ? Real(0.0) : a * b; }

// A sum whose terms cancel to within the last bits that hold them (2^-100
// of `scale`, the largest term) is 0: the double-doubles that hold the
// decimal texts differ from them by such bits, which would otherwise come
// out as an answer (−1.8e-15 for 22,097.94 − 46 × 480.39). Texts whose
// exact sum is not 0 yet this small need products of more than 30
// significant digits that cancel.
Real Snapped(Real sum, Real scale) {
  return IsFinite(scale) && Abs(sum).hi <= 0x1p-100 * Abs(scale).hi ? Real(0.0) : sum;
}

// A sum and the largest of its terms.
struct Sum {
  Real value, scale;
};

// Whether a sum's terms cancel to below 2^-20 of the largest (or it is not
// finite). The whole-period growth and the exponential's differ in their
// last bits, and where the terms cancel those bits come up into the
// answer's: there the answer is taken from the exponential's form, as it
// always was, so that it does not depend on which form was tried first.
bool Cancelled(const Sum& sum) { return !(Abs(sum.value).hi >= 0x1p-20 * Abs(sum.scale).hi); }

// The larger magnitude of two.
[[gnu::always_inline]] inline Real Larger(Real a, Real b) { return std::max(Abs(a), Abs(b)); }

// F − P: two decimal texts that are close keep their difference.
Real Gap(const Plan& plan) {
  return Snapped(plan.final_amount - plan.principal, Larger(plan.final_amount, plan.principal));
}

// Bounds on the error of an answer, in units of 2^-104, each a multiple
// of the sizes of the terms that make the answer up:
// - every field is within 4 units of its text (the reader's "a few units of
//   2^-106"); an operation of double-doubles within 1 unit of its result;
// - i = rate·(100 − tax)/(10000·k) within 12·T units, T = 100/(100 − tax):
//   4 of the rate, 5·T of 100 − tax (whose tax's error comes up as it
//   cancels), 3 operations;
// - log1p within 16 units (2^-100), exp and expm1 within 256 (2^-96, near
//   the ends of their range); w = log1p(i) takes i's error times
//   κ = i/((1+i)·log1p(i)); e^x takes |x| times x's relative error, e^x − 1
//   at most 1 + |x| times it. So (1+i)^n and (1+i)^n − 1 are within
//   (1 + |n·w|)·(288 + 12·T·κ) units of themselves. The whole-period
//   growth by squaring is within the same, with room to spare: within
//   144·(1 + |n·w|) units for the i given (WholeGrowth), and i's error
//   moves it as it moves the exponential's.
// The bounds are worked out in doubles, whose own rounding the margins
// above cover many times over; they only decide whether the answer is
// taken again wider (wide_answer.h), never what it is.
constexpr double kUnit = 0x1p-104;

struct ErrorUnits {
  double i = 0, n = 0;  // the rate a period and the periods, as doubles
  double rate = 0;      // i's error
  double kappa = 1;     // i/((1+i)·log1p(i))
  double growth = 0;    // that of (1+i)^n and (1+i)^n − 1
  double grown = 1;     // |(1+i)^n − 1|, about
};

// For a years answer, no (1+i)^n.
ErrorUnits UnitsOf(const Plan& plan, bool with_growth = true) {
  ErrorUnits units;
  double k = static_cast<double>(plan.per_year);
  units.i = plan.rate.hi * (100 - plan.tax.hi) / (10000 * k);
  units.n = plan.years.hi * k;
  if (units.i == 0) return units;  // no interest, no growth
  double w = std::log1p(units.i);
  units.rate = 1200 / (100 - plan.tax.hi);
  units.kappa = std::fabs(units.i / ((1 + units.i) * w));
  if (!with_growth) return units;
  double nw = units.n * w;
  units.growth = (1 + std::fabs(nw)) * (288 + units.rate * units.kappa);
  units.grown = std::fabs(std::expm1(nw));
  return units;
}

// The same from the whole-period growth g = (1+i)^n − 1 at hand, i != 0,
// with no call of the C library (whose last bits differ by target): κ is at
// most 1 above i = 0 (log1p(i) >= i/(1+i)) and 1/(1+i) below it
// (|log1p(i)| >= |i|); |n·w| = |log(1 + g)| is at most g and, for 1 + g
// below 2^(e+1), (e + 1)·log 2 above 0, and at most |g|/(1 + g) below it,
// where g stays above −1/2. κ and the growth's error at least what UnitsOf
// works out, |(1+i)^n − 1| the same to within rounding, so that the bounds
// built on them hold as theirs do.
ErrorUnits UnitsOfGrowth(const Plan& plan, Real i, Real growth) {
  constexpr double kLog2 = 0.6931471805599453;
  ErrorUnits units;
  units.i = i.hi;
  units.n = plan.years.hi * static_cast<double>(plan.per_year);
  units.rate = 1200 / (100 - plan.tax.hi);
  units.kappa = units.i > 0 ? 1 : 1 / (1 + units.i);
  double g = growth.hi, log_up;
  if (g > 0) {
    int exponent = static_cast<int>(std::bit_cast<std::uint64_t>(1 + g) >> 52) - 1023;
    log_up = std::min(g, kLog2 * (exponent + 1));
  } else {
    log_up = -g / (1 + g);
  }
  units.growth = (1 + log_up) * (288 + units.rate * units.kappa);
  units.grown = std::fabs(g);
  return units;
}

// |D·(1 + i·b)|.
double DepositEnd(const Plan& plan, double i) {
  return std::fabs(plan.deposit.hi) * (plan.begin ? std::fabs(1 + i) : 1.0);
}

// (1+i)^n, and 1 − (1+i)^−n (1 where (1+i)^n is beyond a double).
double Up(const ErrorUnits& units) { return units.i > 0 ? 1 + units.grown : 1 - units.grown; }
double Discounted(const ErrorUnits& units) {
  return std::isinf(units.grown) ? 1.0 : units.grown / Up(units);
}

// F = P + P·((1+i)^n − 1) + D'·((1+i)^n − 1)/i, in whichever form.
double FinalError(const Plan& plan, const ErrorUnits& units) {
  double p = std::fabs(plan.principal.hi), d = DepositEnd(plan, units.i);
  if (units.i == 0) return 12 * kUnit * (p + d * units.n);
  double terms = p + p * units.grown + d * units.grown / std::fabs(units.i);
  return kUnit * terms * (units.growth + units.rate + 16);
}

// P = F·(1+i)^−n − D'·(1 − (1+i)^−n)/i.
double PrincipalError(const Plan& plan, const ErrorUnits& units) {
  double f = std::fabs(plan.final_amount.hi), d = DepositEnd(plan, units.i);
  if (units.i == 0) return 12 * kUnit * (f + d * units.n);
  double terms = f / Up(units) + d * Discounted(units) / std::fabs(units.i);
  return kUnit * terms * (units.growth + units.rate + 20);
}

// D = ((F − P) − P·((1+i)^n − 1))/((1 + i·b)·((1+i)^n − 1)/i), or for
// growth ((F − P) + F·((1+i)^−n − 1))/((1 + i·b)·(1 − (1+i)^−n)/i).
double DepositError(const Plan& plan, const ErrorUnits& units) {
  double f = std::fabs(plan.final_amount.hi), p = std::fabs(plan.principal.hi);
  if (units.i == 0) return 12 * kUnit * (f + p) / units.n;
  double start = plan.begin ? std::fabs(1 + units.i) : 1.0;
  bool falls = units.i < 0;
  double growth = falls ? units.grown : Discounted(units);
  double terms = f + p + (falls ? p : f) * growth;
  double annuity = start * growth / std::fabs(units.i);
  return kUnit * terms / annuity * (2 * units.growth + units.rate + 24);
}

// n = log1p(x)/log1p(i), x = i·(F − P)/(i·P + D'); n = (F − P)/D without
// interest. The errors of F − P and of i·P + D' relative to them are those
// of their terms over what is left of them; log1p(x) takes x's times
// x/((1+x)·log1p(x)).
double YearsError(const Plan& plan, Real gap, Real years) {
  ErrorUnits units = UnitsOf(plan, false);
  double f = std::fabs(plan.final_amount.hi), p = std::fabs(plan.principal.hi);
  double of_gap = 4 * (f + p) / std::fabs(gap.hi) + 1;
  double relative = of_gap + 6;
  if (units.i != 0) {
    double i = units.i, d = DepositEnd(plan, i);
    double drift = i * plan.principal.hi + (plan.begin ? 1 + i : 1.0) * plan.deposit.hi;
    double of_drift = (units.rate + 6) * (std::fabs(i) * p + d) / std::fabs(drift);
    double x = i * gap.hi / drift;
    double kappa_x = std::fabs(x / ((1 + x) * std::log1p(x)));
    relative = 35 + units.rate * units.kappa + kappa_x * (units.rate + of_gap + of_drift + 3);
  }
  return kUnit * std::fabs(years.hi) * relative;
}

// 1/k! for k from 0 to 40, as double-doubles (each the last over k).
constexpr auto kInverseFactorials = [] {
  std::array<Real, 41> inverse{};
  inverse[0] = 1.0;
  for (int k = 1; k <= 40; ++k) inverse[k] = inverse[k - 1] / static_cast<double>(k);
  return inverse;
}();

// e^x − 1 − x without the cancellation of the two: below 0.1, its series
// x²·(1/2! + x/3! + x²/4! + ...) to the term below 2^-110 of the first.
Real ExpMinusOneMinusX(Real x) {
  if (Abs(x) >= 0.1) return Expm1(x) - x;
  double size = std::fabs(x.hi), term = 0.5;
  int last = 2;
  while (last < 40 && term > 0x1p-111) term *= size / ++last;
  Real sum = kInverseFactorials[static_cast<std::size_t>(last)];
  for (int k = last - 1; k >= 2; --k)
    sum = sum * x + kInverseFactorials[static_cast<std::size_t>(k)];
  return sum * (x * x);
}

// The relation as a function of w = log1p(i), final amount moved to the
// left: f(w) for w <= 0 and f(w)/(1+i)^n for w > 0. Both have the sign of f
// and stay finite over the whole range searched. Near w = 0 they are
// written as
//   f = (P + D·n − F) + P·((1+i)^n − 1) + D·(A − n) + b·D·i·A
//   f/(1+i)^n = (P + D·n − F) + D·(A' − n) + b·D·i·A' + F·(1 − (1+i)^−n)
// with A = ((1+i)^n − 1)/i and A' = (1 − (1+i)^−n)/i, whose differences
// from n come from e^x − 1 − x, so that nothing cancels at small rates;
// further out as they stand, so that the difference of P and F cannot
// swallow a small last term. "Near" is |n·w| < 1: there (1+i)^n is within
// a factor e of 1, each term of the plain form is close to its value at
// w = 0 and their difference cancels as w goes to 0; beyond it the plain
// form's terms differ from those at 0 by at least a factor e − 1 and cancel
// no more than the relation itself does.
struct RateRelation {
  Real principal, deposit, final_amount, n;
  bool begin;
  Real short_of;  // P + D·n − F: at a small rate the interest is what is left of these
  double base;    // the largest of |P|, |F| and |D·n|

  RateRelation(const Plan& plan, Real periods)
      : principal(plan.principal),
        deposit(plan.deposit),
        final_amount(plan.final_amount),
        n(periods),
        begin(plan.begin),
        short_of(
            Snapped((plan.principal - plan.final_amount) + plan.deposit * periods,
                    Larger(Larger(plan.principal, plan.final_amount), plan.deposit * periods))),
        base(Larger(Larger(plan.principal, plan.final_amount), plan.deposit * periods).hi) {}

  Real operator()(Real w) const {
    if (w == 0.0) return short_of;
    Real i = Expm1(w);
    Real deposit_end = begin ? deposit + deposit * i : deposit;
    bool near_zero = Abs(n * w) < 1.0;
    if (w < 0.0) {
      Real growth = Expm1(n * w);  // (1+i)^n − 1
      if (near_zero) {
        Real beyond_n = (ExpMinusOneMinusX(n * w) - n * ExpMinusOneMinusX(w)) / i;
        Real at_start = begin ? Times(deposit * i, growth / i) : Real(0.0);
        return short_of + principal * growth + Times(deposit, beyond_n) + at_start;
      }
      return Times(principal, Exp(n * w)) + Times(deposit_end, growth / i) - final_amount;
    }
    Real discount = Expm1(-n * w);  // (1+i)^−n − 1
    if (near_zero) {
      Real beyond_n = -(ExpMinusOneMinusX(-n * w) + n * ExpMinusOneMinusX(w)) / i;
      Real at_start = begin ? Times(deposit * i, -discount / i) : Real(0.0);
      return short_of + Times(deposit, beyond_n) + at_start - final_amount * discount;
    }
    return principal + Times(deposit_end, -discount / i) - Times(final_amount, Exp(-n * w));
  }

  // f at i from i, p = (1+i)^∓n and 1 − p given together (− for i below 0,
  // + above, so that p is at most 1; 1 − p apart, so that it keeps its
  // digits near i = 0), with a bound on its error: the plain form alone,
  // with the bound in proportion to the size of its terms, and of the terms
  // short_of was taken from, whose rounding the near form above carries.
  // `point_error` is how far p may be from the power of i itself, relative
  // to it; it moves the deposits' term by that much of D·(1 + i·b)·p/|i|.
  // The bound holds this value's error and that of operator() together,
  // with room to spare: where |value| exceeds it, both have the sign of the
  // exact relation.
  struct Bounded {
    Real value;
    double bound;
  };
  struct Power {
    Real power, one_minus;
    double point_error;
  };
  Bounded WithPower(Real i, const Power& at) const {
    bool lower = i < 0.0;
    Real deposit_end = begin ? deposit + deposit * i : deposit;
    Real paid = Times(deposit_end, at.one_minus / Abs(i));
    double size = std::fabs(paid.hi);
    Real value;
    if (lower) {
      Real grown = Times(principal, at.power);
      value = grown + paid - final_amount;
      size += std::fabs(grown.hi) + std::fabs(final_amount.hi);
    } else {
      Real left = Times(final_amount, at.power);
      value = principal + paid - left;
      size += std::fabs(principal.hi) + std::fabs(left.hi);
    }
    double moved = std::fabs(deposit_end.hi) * at.power.hi / std::fabs(i.hi);
    return {value, 0x1p-86 * size + 2 * at.point_error * (size + moved) + 0x1p-98 * base};
  }

  // df/dw at w = 0 (the same as df/di there): n·(P + D·((n − 1)/2 + b)).
  Real SlopeAtZero() const {
    return n * (principal + deposit * (Scale(n - 1.0, -1) + (begin ? 1.0 : 0.0)));
  }
};

// The range of w searched: rates a period from −100 % (to within the
// double nearest it) to e^690, beyond which no rate in percent is a double.
constexpr double kLowestW = -36;
constexpr double kHighestW = 690;

// The least of sign·f over one half of the range (w in [lo, hi], lo or hi
// being 0), found by golden-section search in x = e^w on the lower half and
// x = e^−w on the upper: there the relation has at most one turning point,
// so the search cannot be led away from the least value.
Real LowestW(const RateRelation& f, int sign, bool lower_half) {
  auto w_of = [&](Real x) { return lower_half ? Log(x) : -Log(x); };
  auto g = [&](Real x) { return sign * f(w_of(x)); };
  Real lo = Exp(lower_half ? kLowestW : -kHighestW);
  return w_of(LowestPoint(g, lo, 1.0).at);
}

// One half of the range searched: w in [kLowestW, 0] or [0, kHighestW].
struct Half {
  bool lower;
  Real far_value;  // f at the far end
  // The sign just inside from w = 0: that of f(0), or when f(0) = 0 the
  // side the slope gives.
  int zero_sign;
  // Whether the slope at 0 lets the relation turn back across zero inside.
  bool dip;
  Real slope;  // that of the half's function at 0
};

// The roots of f in one half.
void RootsInHalf(const RateRelation& f, const Half& half, std::vector<Real>& roots) {
  int far_sign = Sign(half.far_value);
  if (far_sign == 0 || half.zero_sign == 0) return;
  Real far_w = half.lower ? kLowestW : kHighestW;
  Real near_w = 0.0, near_value = f.short_of;
  if (far_sign != half.zero_sign) {
    // One root inside; when f(0) = 0 a point nearer 0 than it brackets it.
    for (int step = 0; near_value == 0.0; ++step) {
      if (step == 400) return;
      near_w = Scale(far_w, -(step + 1));
      near_value = f(near_w);
      if (Sign(near_value) == far_sign) near_value = 0.0;
    }
    // The sign is zero_sign from 0 to the root and far_sign beyond it: a
    // bracket close to the root from the tangent at 0, doubled until the
    // sign turns, saves Brent's method most of its halvings.
    Real bracket_w = far_w, bracket_value = half.far_value;
    Real guess = near_w == 0.0 && !(half.slope == 0.0) ? -near_value / half.slope : Real(0.0);
    if (!(guess == 0.0) && (guess < 0.0) == half.lower) {
      for (Real w = guess; Abs(w) < Abs(far_w); w *= 4.0) {
        Real value = f(w);
        if (Sign(value) != half.zero_sign) {
          bracket_w = w;
          bracket_value = value;
          break;
        }
        near_w = w;
        near_value = value;
        if (value == 0.0) break;
      }
    }
    if (near_value == 0.0) {
      roots.push_back(near_w);
      return;
    }
    roots.push_back(FindRoot(f, bracket_w, near_w, bracket_value, near_value).at);
    return;
  }
  // The same sign at both ends: none, or two about the lowest point.
  if (!half.dip || near_value == 0.0) return;
  Real low_w = LowestW(f, far_sign, half.lower);
  Real low_value = f(low_w);
  if (Sign(low_value) == far_sign) return;
  if (low_value == 0.0) {
    roots.push_back(low_w);
    return;
  }
  roots.push_back(FindRoot(f, far_w, low_w, half.far_value, low_value).at);
  roots.push_back(FindRoot(f, low_w, near_w, low_value, near_value).at);
}

// Whether an answer is a finite double.
bool Fits(Real value) { return IsFinite(value) && Abs(value).hi <= DBL_MAX; }

// Whether every value within `error` of `value` rounds to the double that
// `value` rounds to: the sum of its lo and the bound stays short of half a
// unit in the last place of hi on either side (a double sum that reaches
// the half unit cannot round below it, so the test errs only towards
// "no").
bool RoundsToOne(Real value, double error) {
  if (error == 0) return true;
  if (!(error < INFINITY) || value.hi == 0) return false;
  // The units above and below |hi| (the one below is half as large at a
  // power of two), and lo the same way round.
  double size = std::fabs(value.hi);
  auto bits = std::bit_cast<std::uint64_t>(size);
  double above = std::bit_cast<double>(bits + 1) - size;
  double below = size - std::bit_cast<double>(bits - 1);
  double lo = value.hi > 0 ? value.lo : -value.lo;
  return lo + error < 0.5 * above && lo - error > -0.5 * below;
}

Solution Answer(const Plan& plan, Unknown solve, Real exact, double error = 0) {
  Solution solution;
  solution.solved = plan;
  if (!Fits(exact)) {
    solution.failure = Failure::kOutOfRange;
    return solution;
  }
  solution.value = Nearest(exact);
  // Where the bound does not decide the double, the answer comes from the
  // exact texts; where even that cannot tell, it stays as it is.
  if (!RoundsToOne(exact, error)) {
    if (std::optional<double> wide = WideAnswer(plan, solve)) solution.value = *wide;
  }
  solution.solved.decimals[static_cast<std::size_t>(FieldOf(solve))] = ExactDecimal{};
  // The solved plan holds the answer as given, so that its totals and
  // table are those of the plan a user types back in.
  Real value = solution.value;
  switch (solve) {
    case Unknown::kFinal: solution.solved.final_amount = value; break;
    case Unknown::kPrincipal: solution.solved.principal = value; break;
    case Unknown::kDeposit: solution.solved.deposit = value; break;
    case Unknown::kRate: solution.solved.rate = value; break;
    case Unknown::kYears: solution.solved.years = value; break;
  }
  return solution;
}

// Defined below Balance, whose parts it shares.
Solution SolveFinal(const Plan& plan);

Solution NoAnswer(const Plan& plan, Failure failure) {
  Solution solution;
  solution.solved = plan;
  solution.failure = failure;
  return solution;
}

// P with the powers given, and whether its sum cancelled.
std::pair<Real, bool> PrincipalFrom(const Plan& plan, Real i, const Compounding& powers) {
  Real deposit_end = PeriodDeposit(plan, i);
  if (powers.Falls()) {
    Real grown = Times(deposit_end, powers.GrowthOverRate());
    Sum left{plan.final_amount - grown, Larger(plan.final_amount, grown)};
    return {Snapped(left.value, left.scale) / powers.Up(), Cancelled(left)};
  }
  // From the whole growth g, (1 − (1+i)^−n)/i as g·(1+i)^−n/i: one
  // division fewer than g/(1 + g)/i, for one more operation's unit of
  // error, which the bound's growth term (allowing 288·(1 + |n·w|) units
  // where the squaring takes 144·(1 + |n·w|)) covers many times over.
  Real down = powers.Down();
  Real discounted =
      Times(deposit_end, powers.whole ? *powers.whole * down / i : powers.DiscountOverRate());
  Real present = plan.final_amount * down;
  Sum principal{present - discounted, Larger(present, discounted)};
  return {Snapped(principal.value, principal.scale), Cancelled(principal)};
}

Solution SolvePrincipal(const Plan& plan) {
  Real i = PeriodRate(plan), n = Periods(plan);
  Compounding powers(i, n);
  // The bound's parts from the whole growth where there is one, whichever
  // form gives the answer (as for a final amount).
  ErrorUnits units =
      powers.whole && !(i == 0.0) ? UnitsOfGrowth(plan, i, *powers.whole) : UnitsOf(plan);
  if (powers.whole) {
    auto [principal, cancelled] = PrincipalFrom(plan, i, powers);
    if (!cancelled)
      return Answer(plan, Unknown::kPrincipal, principal, PrincipalError(plan, units));
    powers = Compounding(i, n, false);
  }
  return Answer(plan, Unknown::kPrincipal, PrincipalFrom(plan, i, powers).first,
                PrincipalError(plan, units));
}

// D = (F − P·(1+i)^n)/((1+i·b)·((1+i)^n − 1)/i), the numerator as
// (F − P) − P·((1+i)^n − 1), or divided by (1+i)^n for growth.
Solution SolveDeposit(const Plan& plan) {
  Real n = Periods(plan), i = PeriodRate(plan);
  if (n == 0.0) return NoAnswer(plan, Failure::kNoPeriods);
  // From the whole-period growth where there is one. For a growing balance
  // the deposit is (F·(1+i)^−n − P)/…, taken as (F − P) + F·((1+i)^−n − 1),
  // where the last bits of (1+i)^−n − 1 count in proportion to (1+i)^n: the
  // two forms of it differ in those bits, and the error bound, whose parts
  // come from the growth the answer was taken from, covers either.
  Compounding powers(i, n);
  ErrorUnits units =
      powers.whole && !(i == 0.0) ? UnitsOfGrowth(plan, i, *powers.whole) : UnitsOf(plan);
  Real start = plan.begin ? i + 1.0 : Real(1.0);
  if (powers.Falls()) {
    Real interest = plan.principal * powers.UpMinusOne();
    Real short_of = Snapped(Gap(plan) - interest, Larger(Gap(plan), interest));
    return Answer(plan, Unknown::kDeposit, short_of / (start * powers.GrowthOverRate()),
                  DepositError(plan, units));
  }
  Real down_minus_one = powers.DownMinusOne();
  Real discount = plan.final_amount * down_minus_one;
  Real short_of = Snapped(Gap(plan) + discount, Larger(Gap(plan), discount));
  return Answer(plan, Unknown::kDeposit, short_of / (start * (-down_minus_one / i)),
                DepositError(plan, units));
}

Solution SolveYears(const Plan& plan) {
  Real i = PeriodRate(plan), w = Log1p(i);
  Real deposit_end = PeriodDeposit(plan, i);
  Real gap = Gap(plan);
  if (gap == 0.0) return Answer(plan, Unknown::kYears, 0.0);
  // The balance moves the way of i·P + D·(1 + i·b), for ever.
  Real drift = i * plan.principal + deposit_end;
  if (drift == 0.0) return NoAnswer(plan, Failure::kStaysPut);
  if (drift > 0.0 && gap < 0.0) return NoAnswer(plan, Failure::kBelowStart);
  if (drift < 0.0 && gap > 0.0) return NoAnswer(plan, Failure::kAboveFalling);
  Real n;
  if (i == 0.0) {
    n = gap / plan.deposit;
  } else {
    // (1+i)^n = 1 + x, x = i·(F − P)/(i·P + D·(1 + i·b)).
    Real x = i * gap / drift;
    if (x <= -1.0) {
      Solution solution = NoAnswer(plan, Failure::kBeyondLimit);
      Real limit = -deposit_end / i;
      solution.limit = Fits(limit) ? Nearest(limit) : 0;
      return solution;
    }
    n = Log1p(x) / w;
  }
  Real years = n / static_cast<double>(plan.per_year);
  return Answer(plan, Unknown::kYears, years, YearsError(plan, gap, years));
}

// How each half of the range begins at w = 0: the sign just inside, and
// whether the slope lets the relation turn back across zero inside. Below 0
// it can come back only if it rises towards w = 0 away from its sign; above
// 0 only if it first falls towards zero. Above 0 the function searched is
// f/(1+i)^n, whose slope at 0 is f'(0) − n·f(0).
struct Shape {
  int zero_sign;
  bool dip;
  Real slope;
};
std::array<Shape, 2> ShapesAtZero(const RateRelation& f) {
  Real at_zero = f.short_of, slope = f.SlopeAtZero();
  int below_sign = !(at_zero == 0.0) ? Sign(at_zero) : -Sign(slope);
  int above_sign = !(at_zero == 0.0) ? Sign(at_zero) : Sign(slope);
  if (at_zero == 0.0 && slope == 0.0) below_sign = above_sign = 0;  // a double root at 0
  Real slope_above = slope - f.n * at_zero;
  return {Shape{below_sign, below_sign * slope.hi > 0, slope},
          Shape{above_sign, above_sign * slope_above.hi < 0, slope_above}};
}

// The relation in doubles, f(w) and the size of its terms, for finding where
// the roots lie and nothing more: its exponentials are the C library's,
// whose last bits differ between targets, so nothing it gives reaches an
// answer unchecked.
struct RoughRelation {
  double principal, deposit, final_amount, n, short_of;
  bool begin;

  explicit RoughRelation(const RateRelation& f)
      : principal(f.principal.hi),
        deposit(f.deposit.hi),
        final_amount(f.final_amount.hi),
        n(f.n.hi),
        short_of(f.short_of.hi),
        begin(f.begin) {}

  struct Value {
    double value, size;
    // (1+i)^∓n, for telling a product that lost bits to underflow.
    double power;
  };
  Value Evaluate(double w) const {
    if (w == 0) return {short_of, std::fabs(short_of), 1};
    double i = std::expm1(w);
    double deposit_end = begin ? deposit * (i > -0.5 ? 1 + i : std::exp(w)) : deposit;
    double x = w < 0 ? n * w : -n * w;  // at most 0
    double power = std::exp(x);
    double per_rate = (x > -0.5 ? -std::expm1(x) : 1 - power) / std::fabs(i);
    double paid = deposit_end * per_rate;
    double first = w < 0 ? principal * power : principal;
    double last = w < 0 ? final_amount : final_amount * power;
    return {first + paid - last, std::fabs(first) + std::fabs(paid) + std::fabs(last), power};
  }
  double operator()(double w) const { return Evaluate(w).value; }
};

// The sign of a value whose error is below `bound`, 0 when it cannot be
// told.
int CertainSign(double value, double bound) {
  return std::fabs(value) > bound ? (value > 0) - (value < 0) : 0;
}

// The sign of f at one end of the range, that of operator() there: from the
// doubles where their error (within 2^-40 of the terms' size, the
// exponential of n·w rounded included) leaves no doubt, else from f.
int FarSign(const RateRelation& f, const RoughRelation::Value& far, double w) {
  bool full_precision = far.power == 0 || far.power >= 0x1p-1000;
  int sign = full_precision && far.size < 0x1p1000 ? CertainSign(far.value, 0x1p-30 * far.size) : 0;
  return sign != 0 ? sign : Sign(f(w));
}

// A root of the rough relation, as FindRoot narrows one in double-doubles,
// to within 2^-36 of the end of the bracket nearer 0 (when that is not 0):
// the Newton step in RoundedRate squares what is left.
double RoughRootBetween(const RoughRelation& rough, double a, double b, double fa, double fb) {
  double nearer = std::min(std::fabs(a), std::fabs(b));
  return FindRootOf<double>(rough, a, b, fa, fb, 100, std::max(0x1p-36 * nearer, 0x1p-1000)).at;
}

// A root of the rough relation between w = 0, where its sign is
// zero_sign, and far_w, where it is the other: the bracket from the tangent
// at 0 as in RootsInHalf, narrowed by Brent's method in doubles.
double RoughSingleRoot(const RoughRelation& rough, double far_w, double far_value, int zero_sign,
                       double slope) {
  double near_w = 0, near_value = rough.short_of;
  double bracket_w = far_w, bracket_value = far_value;
  double guess = slope != 0 ? -near_value / slope : 0;
  if (guess != 0 && (guess < 0) == (far_w < 0)) {
    for (double w = guess; std::fabs(w) < std::fabs(far_w); w *= 4) {
      double value = rough(w);
      if (Sign(value) != zero_sign) {
        bracket_w = w;
        bracket_value = value;
        break;
      }
      near_w = w;
      near_value = value;
    }
  }
  return RoughRootBetween(rough, bracket_w, near_w, bracket_value, near_value);
}

// (1+i)^∓n and 1 − it for x = ∓n·log1p(i) (at most 0): from e^x − 1 where
// (1+i)^∓n is near 1, so that 1 − it keeps its digits.
RateRelation::Power PowerOf(Real x, double point_error) {
  if (x.hi > -1) {
    Real less_one = Expm1(x);
    return {less_one + 1.0, -less_one, point_error};
  }
  Real power = Exp(x);
  return {power, 1.0 - power, point_error};
}

// The points near an anchor w0 (i0 = e^w0 − 1, p0 = (1+i0)^∓n), each
// from the anchor's: for i close to i0, log1p(i) = w0 + log1p(u), u =
// (i − i0)/(1 + i0), by its series to u³ in doubles, which for |u| below
// 2^-40 of |w0| is within 2^-90 of w0 of the logarithm, and the power
// p0·e^(±n·v) for v = log1p(u), by its series to the square for |n·v| up to
// 2^-35. Further out, the logarithm and the exponential themselves.
struct Anchor {
  Real n;
  double w0;
  Real i0;
  double one_plus;  // 1 + i0
  RateRelation::Power at0;

  Anchor(Real periods, double w)
      : n(periods),
        w0(w),
        i0(Expm1(Real(w))),
        one_plus((i0 + 1.0).hi),
        at0(PowerOf(w < 0 ? n * w : -n * w, 0)) {}

  // A point: w − w0, and (1+i)^∓n with 1 − it.
  struct Point {
    double offset;
    RateRelation::Power at;
  };
  Point At(Real i) const {
    double u = (i - i0).hi / one_plus;
    double v = u * (1 - u * (0.5 - u / 3));
    Real x = w0 < 0 ? n * v : -(n * v);
    if (std::fabs(u) <= 0x1p-40 * std::fabs(w0) && std::fabs(x.hi) <= 0x1p-35) {
      // p0·e^x = p0 + p0·(e^x − 1), and 1 − that.
      Real grown = at0.power * (x + 0.5 * x.hi * x.hi);
      return {v, {at0.power + grown, at0.one_minus - grown, 0x1p-90 * std::fabs(n.hi * w0)}};
    }
    Real w = Log1p(i);
    return {(w - w0).hi, PowerOf(i < 0.0 ? n * w : -n * w, 0x1p-98 * std::fabs(n.hi * w.hi))};
  }
};

// The double nearest the rate of a root near w, in percent a year, decided
// by the signs of f at the midpoints between a rate and its neighbours,
// whatever found w: between two midpoints of opposite sign lies the root,
// and the rate between them is its nearest double; with both of one sign,
// the root lies beyond, where the secant through them points. The first
// rate is w's after a Newton step from f in double-doubles at w, the slope
// from the rough relation. `below` is f's sign below the root. Nothing
// where a sign cannot be told, or the root lies so close to a midpoint
// (2^-84 of w, far below a unit of the rate's last place, far above what
// Brent's method leaves) that the searches in double-doubles might round it
// the other way: that is left to them.
std::optional<double> RoundedRate(const RateRelation& f, const RoughRelation& rough, double w,
                                  int below, Real to_percent) {
  if (w == 0) return std::nullopt;
  Anchor anchor(f.n, w);
  double h = 0x1p-20 * std::fabs(w);
  double slope = (rough(w + h) - rough(w - h)) / (2 * h);
  double step_w = -f.WithPower(anchor.i0, anchor.at0).value.hi / slope;
  if (!std::isfinite(step_w)) step_w = 0;
  // e^(w + δ) − 1 = i0 + (1 + i0)·(e^δ − 1).
  Real i1 = anchor.i0 + anchor.one_plus * (step_w * (1 + 0.5 * step_w));
  Real from_percent = 1.0 / to_percent;
  double rate = (i1 * to_percent).hi;
  for (int step = 0; step < 6; ++step) {
    if (!(std::isfinite(rate) && std::fabs(rate) > 0x1p-900 && std::fabs(rate) < 0x1p1000))
      return std::nullopt;
    double down = std::nextafter(rate, -HUGE_VAL), up = std::nextafter(rate, HUGE_VAL);
    Real mid_low = Scale(TwoSum(rate, down), -1), mid_high = Scale(TwoSum(rate, up), -1);
    Real i_low = mid_low * from_percent, i_high = mid_high * from_percent;
    if (!(i_low > -1.0)) return std::nullopt;
    Anchor::Point at_low = anchor.At(i_low), at_high = anchor.At(i_high);
    RateRelation::Bounded low = f.WithPower(i_low, at_low.at);
    RateRelation::Bounded high = f.WithPower(i_high, at_high.at);
    int low_sign = CertainSign(low.value.hi, low.bound);
    int high_sign = CertainSign(high.value.hi, high.bound);
    if (low_sign == 0 || high_sign == 0) return std::nullopt;
    double rise = (high.value - low.value).hi;
    if (low_sign != high_sign) {
      if (low_sign != below) return std::nullopt;
      double margin = 0x1p-84 * std::fabs(w);
      double spacing = at_high.offset - at_low.offset;
      bool clear = std::fabs(low.value.hi / rise * spacing) > margin &&
                   std::fabs(high.value.hi / rise * spacing) > margin;
      return clear ? std::optional<double>(rate) : std::nullopt;
    }
    // Beyond the upper midpoint when both have the sign below the root; the
    // secant in the rate itself, whose steps are those of its last place.
    bool upwards = low_sign == below;
    double next = (mid_high - high.value.hi * ((mid_high - mid_low).hi / rise)).hi;
    if (upwards ? !(next > rate) : !(next < rate)) next = upwards ? up : down;
    rate = next;
  }
  return std::nullopt;
}

// The roots of a half whose ends have the sign far_sign and whose slope at
// 0 lets it turn back: none, or two about its lowest point, as LowestW and
// RootsInHalf find them, ascending, each with f's sign below it. The search
// for the lowest point in doubles, in the same x; its value there decides
// when it is far enough from 0 that the searches in double-doubles, whose
// last point may lie a little off the lowest (its interval narrowed to 2^-62
// of x), decide the same: the curvature there from a second difference
// tells how much higher than the lowest value either may lie. Nothing when
// that cannot be told.
struct RoughRoot {
  double w;
  int below;
};
std::optional<std::vector<RoughRoot>> RoughDipRoots(const RoughRelation& rough, double far_value,
                                                    int far_sign, bool lower) {
  auto w_of = [&](double x) { return lower ? std::log(x) : -std::log(x); };
  auto g = [&](double x) { return far_sign * rough(w_of(x)); };
  Narrowed<double> low = LowestPointOf<double>(g, std::exp(lower ? kLowestW : -kHighestW), 1.0,
                                               0.6180339887498949, 90);
  double x = low.at, width = low.hi - low.lo;
  double step = std::min(std::max(1024 * width, 0x1p-30 * x), x / 2);
  RoughRelation::Value at = rough.Evaluate(w_of(x));
  double value = far_sign * at.value;
  double curvature = std::fabs(g(x + step) - 2 * value + g(x - step)) / (step * step);
  double noise = 0x1p-30 * at.size;
  std::vector<RoughRoot> roots;
  if (value > 0) {
    // Not lower than this by more than the curvature allows, here or in
    // the searches in double-doubles.
    if (value - 64 * curvature * width * width > noise) return roots;
    return std::nullopt;
  }
  if (!(-value > noise + 64 * curvature * 0x1p-124)) return std::nullopt;
  double mid_w = w_of(x), end_w = lower ? kLowestW : kHighestW;
  double mid_value = at.value;
  double a = RoughRootBetween(rough, end_w, mid_w, far_value, mid_value);
  double b = RoughRootBetween(rough, mid_w, 0, mid_value, rough.short_of);
  if (!lower) std::swap(a, b);
  roots.push_back({a, far_sign});
  roots.push_back({b, -far_sign});
  return roots;
}

// Every rate of the relation, as SearchedRates finds them, in a fraction of
// its time: each root found in doubles and its rate rounded by RoundedRate,
// the sign at each end of the range as f's, the roots about a lowest point
// as RoughDipRoots tells them. Nothing where that cannot be done for every
// root: f(0) = 0, an end of the range whose sign the doubles get wrong, a
// lowest point too near 0, a rate that cannot be told, two rates of one
// size.
std::optional<std::vector<Real>> CheckedRates(const RateRelation& f, Real to_percent) {
  if (f.short_of == 0.0) return std::nullopt;
  RoughRelation rough(f);
  std::array<Shape, 2> shapes = ShapesAtZero(f);
  std::vector<Real> rates;
  for (bool lower : {true, false}) {
    const Shape& shape = shapes[lower ? 0 : 1];
    double far_w = lower ? kLowestW : kHighestW;
    RoughRelation::Value far = rough.Evaluate(far_w);
    int far_sign = FarSign(f, far, far_w);
    if (far_sign == 0) continue;
    if (Sign(far.value) != far_sign) return std::nullopt;  // no bracket in doubles
    std::vector<RoughRoot> roots;
    if (far_sign != shape.zero_sign) {
      double w = RoughSingleRoot(rough, far_w, far.value, shape.zero_sign, shape.slope.hi);
      roots.push_back({w, lower ? far_sign : shape.zero_sign});
    } else if (shape.dip) {
      std::optional<std::vector<RoughRoot>> dip = RoughDipRoots(rough, far.value, far_sign, lower);
      if (!dip) return std::nullopt;
      roots = *dip;
    }
    for (const RoughRoot& root : roots) {
      std::optional<double> rate = RoundedRate(f, rough, root.w, root.below, to_percent);
      if (!rate) return std::nullopt;
      rates.push_back(*rate);
    }
  }
  // The one nearest 0 must be told from the others by its size.
  for (std::size_t k = 0; k < rates.size(); ++k)
    for (std::size_t j = k + 1; j < rates.size(); ++j)
      if (std::fabs(rates[k].hi) == std::fabs(rates[j].hi)) return std::nullopt;
  return rates;
}

// Every rate of the relation, in percent a year, by the searches in
// double-doubles: the bracket of each root narrowed by Brent's method, the
// lowest point of a half where the same sign at both ends may hide two.
std::vector<Real> SearchedRates(const RateRelation& f, Real to_percent) {
  std::vector<Real> roots;
  if (f.short_of == 0.0) roots.push_back(0.0);
  auto [below, above] = ShapesAtZero(f);
  RootsInHalf(f, {true, f(kLowestW), below.zero_sign, below.dip, below.slope}, roots);
  RootsInHalf(f, {false, f(kHighestW), above.zero_sign, above.dip, above.slope}, roots);
  std::vector<Real> rates;
  for (Real w : roots) rates.push_back(Expm1(w) * to_percent);
  return rates;
}

Solution SolveRate(const Plan& plan) {
  Real n = Periods(plan);
  RateRelation f(plan, n);
  Real at_zero = f.short_of;
  // No rate can act: no period, all interest withheld, nothing in, or one
  // deposit paid at the end of the only period.
  bool rate_acts = !(n == 0.0) && !(plan.tax == 100.0) &&
                   !(plan.principal == 0.0 && (plan.deposit == 0.0 || (n == 1.0 && !plan.begin)));
  if (!rate_acts) return NoAnswer(plan, at_zero == 0.0 ? Failure::kEveryRate : Failure::kNoRate);

  Real to_percent = static_cast<double>(plan.per_year) * 10000.0 / (100.0 - plan.tax);
  std::optional<std::vector<Real>> found = CheckedRates(f, to_percent);
  std::vector<Real> rates = found ? *std::move(found) : SearchedRates(f, to_percent);
  if (rates.empty()) return NoAnswer(plan, Failure::kNoRate);

  // Rates in percent a year, ascending.
  std::sort(rates.begin(), rates.end());
  Real nearest = rates.front();
  for (Real rate : rates)
    if (Abs(rate) < Abs(nearest)) nearest = rate;
  Solution solution = Answer(plan, Unknown::kRate, nearest);
  if (solution.failure) return solution;
  for (Real rate : rates) {
    if (!Fits(rate)) continue;
    double value = Nearest(rate);
    if (solution.rates.empty() || solution.rates.back() != value) solution.rates.push_back(value);
  }
  return solution;
}

}  // namespace

std::optional<Refusal> CheckPlan(const Plan& plan, Unknown solve) {
  auto given = [&](Field field) { return field != FieldOf(solve); };
  const std::pair<Field, Real> amounts[] = {
      {Field::kFinal, plan.final_amount}, {Field::kPrincipal, plan.principal},
      {Field::kDeposit, plan.deposit},    {Field::kRate, plan.rate},
      {Field::kYears, plan.years},        {Field::kTax, plan.tax}};
  for (const auto& [field, value] : amounts) {
    if (given(field) && !Fits(value)) return Refusal{field, N_("the number is too large")};
  }
  if (given(Field::kYears) && plan.years < 0)
    return Refusal{Field::kYears, N_("years cannot be negative")};
  if (plan.per_year == 0)
    return Refusal{Field::kPerYear, N_("the periods a year are a whole number from 1")};
  if (plan.tax < 0 || plan.tax > 100)
    return Refusal{Field::kTax, N_("the tax is a percentage from 0 to 100")};
  // A rate of 0 or more, with the tax from 0 to 100, gives a period rate of
  // 0 or more: only a negative one is worked out.
  if (given(Field::kRate) && plan.rate < 0.0 && PeriodRate(plan) <= -1)
    return Refusal{Field::kRate, N_("the rate must stay above -100 percent a period")};
  return std::nullopt;
}

const char* FailureText(Failure failure) {
  switch (failure) {
    case Failure::kStaysPut:
      return N_(
          "The final amount is never reached: the balance stays at the principal (no interest "
          "and no deposits, or withdrawals that take just the interest).");
    case Failure::kBelowStart:
      return N_("The final amount is below what you already have, and the balance only grows.");
    case Failure::kAboveFalling:
      return N_("The final amount is above what you have, and the balance only falls.");
    case Failure::kBeyondLimit:
      return N_(
          "The final amount is never reached: the balance only approaches a limit short of it.");
    case Failure::kNoRate: return N_("No rate gives this final amount.");
    case Failure::kEveryRate:
      return N_("Every rate gives this final amount: there is no interest for the rate to change.");
    case Failure::kNoPeriods:
      return N_("With no period at all, no deposit changes the final amount.");
    case Failure::kOutOfRange: return N_("The answer is too large to hold.");
  }
  return "";
}

Solution Solve(const Plan& plan, Unknown solve) {
  switch (solve) {
    case Unknown::kFinal: return SolveFinal(plan);
    case Unknown::kPrincipal: return SolvePrincipal(plan);
    case Unknown::kDeposit: return SolveDeposit(plan);
    case Unknown::kRate: return SolveRate(plan);
    case Unknown::kYears: break;
  }
  return SolveYears(plan);
}

namespace {

// The balance after n periods of a plan with i != 0 from (1+i)^n − 1, with
// near_zero for |n·log1p(i)| < 1; the sum before it is snapped.
Sum GrownBalance(const Plan& plan, Real i, Real deposit_end, Real growth, bool near_zero) {
  if (near_zero) {
    Real grown = plan.principal + Times(plan.principal, growth);
    Real deposits = Times(deposit_end, growth / i);
    return {grown + deposits, Larger(grown, deposits)};
  }
  // P·(1+i)^n + D'·((1+i)^n − 1)/i = P + (P + D'/i)·((1+i)^n − 1): far from
  // i = 0 the two terms of the first form can be huge and cancel (a
  // withdrawal that takes just the interest), where the second keeps the
  // balance that stays put.
  Real level = deposit_end / i;
  Real from_level = Times(Snapped(plan.principal + level, Larger(plan.principal, level)), growth);
  return {plan.principal + from_level, Larger(plan.principal, from_level)};
}

// The balance after `periods`, with the rate a period and the whole-period
// growth where there is one (the error bound of a final amount takes its
// parts from it).
struct BalanceAt {
  Real value, i;
  std::optional<Real> whole;
};
BalanceAt BalanceOf(const Plan& plan, Real periods) {
  if (periods == 0.0) return {plan.principal, 0.0, std::nullopt};
  Real i = PeriodRate(plan);
  Real deposit_end = PeriodDeposit(plan, i);
  if (i == 0.0) {
    Real deposits = Times(deposit_end, periods);
    return {Snapped(plan.principal + deposits, Larger(plan.principal, deposits)), i, std::nullopt};
  }
  std::optional<Real> whole = WholeGrowth(i, periods);
  if (whole) {
    // e^−1 < (1+i)^n < e is |n·log1p(i)| < 1.
    bool near_zero = whole->hi > kInverseEMinusOne && whole->hi < kEMinusOne;
    Sum balance = GrownBalance(plan, i, deposit_end, *whole, near_zero);
    if (!Cancelled(balance)) return {Snapped(balance.value, balance.scale), i, whole};
  }
  Real nw = periods * Log1p(i);
  Sum balance = GrownBalance(plan, i, deposit_end, Expm1(nw), Abs(nw) < 1.0);
  return {Snapped(balance.value, balance.scale), i, whole};
}

Solution SolveFinal(const Plan& plan) {
  BalanceAt balance = BalanceOf(plan, Periods(plan));
  ErrorUnits units = balance.whole ? UnitsOfGrowth(plan, balance.i, *balance.whole) : UnitsOf(plan);
  return Answer(plan, Unknown::kFinal, balance.value, FinalError(plan, units));
}

}  // namespace

DoubleDouble Balance(const Plan& plan, DoubleDouble periods) {
  return BalanceOf(plan, periods).value;
}

Totals Summarize(const Plan& solved) {
  Totals totals;
  Real n = Periods(solved), i = PeriodRate(solved);
  Real deposits = solved.deposit * n;
  totals.paid_in = Nearest(solved.principal + deposits);
  totals.interest = Nearest(Gap(solved) - deposits);
  totals.periods = Nearest(n);
  // n within a few units of rounding of a whole number counts as whole.
  Real whole = Ceil(n);
  if (whole >= 1.0 && (n - (whole - 1.0)).hi <= 0x1p-98 * std::max(1.0, n.hi)) whole -= 1.0;
  totals.whole_periods = Nearest(whole);
  totals.period_rate = Nearest(i * 100.0);
  totals.effective_rate = Nearest(Expm1(static_cast<double>(solved.per_year) * Log1p(i)) * 100.0);
  return totals;
}

// Rows are counted in a uint64, and a double beyond 2^64 does not convert
// to one: a plan of more years than 10^18 (no table anyone can read, but a
// valid plan) counts as 10^18 rows.
std::uint64_t TableRows(const Plan& solved) {
  if (!(solved.years > 0.0)) return 0;
  double rows = Ceil(solved.years).hi;
  return rows >= 1e18 ? static_cast<std::uint64_t>(1e18) : static_cast<std::uint64_t>(rows);
}

std::vector<YearRow> Table(const Plan& solved) {
  std::vector<YearRow> rows;
  std::uint64_t count = TableRows(solved);
  double k = static_cast<double>(solved.per_year);
  Real start_periods = 0.0;
  double start_balance = 0;
  for (std::uint64_t row = 1; row <= count; ++row) {
    Real end_years = std::min(Real(static_cast<double>(row)), solved.years);
    Real end_periods = row == count ? Periods(solved) : end_years * k;
    Real paid =
        solved.deposit * (end_periods - start_periods) + (row == 1 ? solved.principal : 0.0);
    // The interest from the balances as doubles, so that the columns add up
    // as written and a row without interest shows none.
    double balance = Nearest(Balance(solved, end_periods));
    double paid_in = Nearest(paid);
    rows.push_back({Nearest(end_years), paid_in, (balance - start_balance) - paid_in, balance});
    start_periods = end_periods;
    start_balance = balance;
  }
  return rows;
}

}  // namespace savings::plan
