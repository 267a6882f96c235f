// The solves of the savings-plan relation. Every form is written so that no
// step cancels where the answer does not: (1+i)^n as exp(n·log1p(i)),
// (1+i)^n − 1 as expm1(n·log1p(i)), and for growth the relation divided by
// (1+i)^n, so that nothing overflows on the way to an answer that does not.
#include "plan/savings_plan.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

#include "plan/exact_product.h"

namespace savings::plan {

namespace {

// Marks an English text as a msgid of the command line's catalogue.
constexpr const char* N_(const char* text) { return text; }

using Real = long double;

// The rate a period after tax, as a fraction: rate·(100 − tax)/(100·100·k).
Real PeriodRate(const Plan& plan) {
  return plan.rate * (100 - plan.tax) / (10000.0L * static_cast<Real>(plan.per_year));
}

Real Periods(const Plan& plan) { return plan.years * static_cast<Real>(plan.per_year); }

// The deposit grown to the end of its period: deposit·(1 + i·b).
Real PeriodDeposit(const Plan& plan, Real i) {
  return plan.begin ? plan.deposit + plan.deposit * i : plan.deposit;
}

// ((1+i)^n − 1)/i, n at i = 0; w = log1p(i).
Real GrowthOverRate(Real i, Real w, Real n) { return i == 0 ? n : std::expm1(n * w) / i; }

// (1 − (1+i)^−n)/i, n at i = 0: the same for the relation divided by (1+i)^n.
Real DiscountOverRate(Real i, Real w, Real n) { return i == 0 ? n : -std::expm1(-n * w) / i; }

// A product that is 0 when `a` is, even against an infinite `b`.
Real Times(Real a, Real b) { return a == 0 ? 0 : a * b; }

// F − P, exact for two decimal texts that are close.
Real Gap(const Plan& plan) {
  return (plan.final_amount - plan.principal) + (plan.final_residual - plan.principal_residual);
}

// e^x − 1 − x without the cancellation of the two: its series below 0.1.
Real ExpMinusOneMinusX(Real x) {
  if (std::fabs(x) >= 0.1L) return std::expm1(x) - x;
  Real term = x * x / 2, sum = term;
  for (int k = 3; k < 20 && std::fabs(term) > 1e-21L * std::fabs(sum); ++k) {
    term *= x / k;
    sum += term;
  }
  return sum;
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
// swallow a small last term.
struct RateRelation {
  Real principal, deposit, final_amount, n;
  bool begin;
  Real short_of = 0;  // P + D·n − F, D·n with its rounding error

  RateRelation(const Plan& plan, Real periods)
      : principal(plan.principal + plan.principal_residual),
        deposit(plan.deposit),
        final_amount(plan.final_amount + plan.final_residual),
        n(periods),
        begin(plan.begin) {
    // Summed without error (Neumaier): at a small rate the interest is what
    // is left of these, and may be far smaller than each.
    const Real parts[] = {plan.principal,           plan.principal_residual, deposit * n,
                          ProductError(deposit, n), -plan.final_amount,      -plan.final_residual};
    Real sum = 0, lost = 0;
    for (Real part : parts) {
      Real next = sum + part;
      lost += std::fabs(sum) >= std::fabs(part) ? (sum - next) + part : (part - next) + sum;
      sum = next;
    }
    short_of = sum + lost;
  }

  Real operator()(Real w) const {
    if (w == 0) return short_of;
    Real i = std::expm1(w);
    Real deposit_end = begin ? deposit + deposit * i : deposit;
    bool near_zero = std::fabs(n * w) < 1;
    if (w < 0) {
      Real growth = std::expm1(n * w);  // (1+i)^n − 1
      if (near_zero) {
        Real beyond_n = (ExpMinusOneMinusX(n * w) - n * ExpMinusOneMinusX(w)) / i;
        Real at_start = begin ? Times(deposit * i, growth / i) : 0;
        return short_of + principal * growth + Times(deposit, beyond_n) + at_start;
      }
      return Times(principal, std::exp(n * w)) + Times(deposit_end, growth / i) - final_amount;
    }
    Real discount = std::expm1(-n * w);  // (1+i)^−n − 1
    if (near_zero) {
      Real beyond_n = -(ExpMinusOneMinusX(-n * w) + n * ExpMinusOneMinusX(w)) / i;
      Real at_start = begin ? Times(deposit * i, -discount / i) : 0;
      return short_of + Times(deposit, beyond_n) + at_start - final_amount * discount;
    }
    return principal + Times(deposit_end, -discount / i) - Times(final_amount, std::exp(-n * w));
  }

  // df/dw at w = 0 (the same as df/di there): n·(P + D·((n − 1)/2 + b)).
  Real SlopeAtZero() const { return n * (principal + deposit * ((n - 1) / 2 + (begin ? 1 : 0))); }
};

int Sign(Real x) { return (x > 0) - (x < 0); }

// Brent's method on [a, b], f(a) and f(b) of opposite signs: the root to
// within a few units of the last place of w, in at most 200 steps.
Real FindRoot(const RateRelation& f, Real a, Real b, Real fa, Real fb) {
  constexpr Real kEps = std::numeric_limits<Real>::epsilon();
  Real c = a, fc = fa, d = b - a, e = d;
  for (int step = 0; step < 200; ++step) {
    if (Sign(fb) == Sign(fc)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    Real tolerance = 2 * kEps * std::fabs(b) + LDBL_MIN;
    Real middle = (c - b) / 2;
    if (std::fabs(middle) <= tolerance || fb == 0) return b;
    if (std::fabs(e) >= tolerance && std::fabs(fa) > std::fabs(fb)) {
      // Inverse quadratic interpolation, or the secant when two points agree.
      Real s = fb / fa, p, q;
      if (a == c) {
        p = 2 * middle * s;
        q = 1 - s;
      } else {
        Real r = fb / fc, t = fa / fc;
        p = s * (2 * middle * t * (t - r) - (b - a) * (r - 1));
        q = (t - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      if (2 * p < std::fmin(3 * middle * q - std::fabs(tolerance * q), std::fabs(e * q))) {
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
    b += std::fabs(d) > tolerance ? d : (middle > 0 ? tolerance : -tolerance);
    fb = f(b);
  }
  return b;
}

// The range of w searched: rates a period from −100 % (to within the
// double nearest it) to e^690, beyond which no rate in percent is a double.
constexpr Real kLowestW = -36;
constexpr Real kHighestW = 690;

// The least of sign·f over one half of the range (w in [lo, hi], lo or hi
// being 0), found by golden-section search in x = e^w on the lower half and
// x = e^−w on the upper: there the relation has at most one turning point,
// so the search cannot be led away from the least value.
Real LowestPoint(const RateRelation& f, int sign, bool lower_half) {
  constexpr Real kRatio = 0.6180339887498948482L;
  auto w_of = [&](Real x) { return lower_half ? std::log(x) : -std::log(x); };
  auto g = [&](Real x) { return sign * f(w_of(x)); };
  Real lo = std::exp(lower_half ? kLowestW : -kHighestW), hi = 1;
  Real x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
  Real g1 = g(x1), g2 = g(x2);
  for (int step = 0; step < 90; ++step) {
    if (g1 <= g2) {
      hi = x2;
      x2 = x1;
      g2 = g1;
      x1 = hi - kRatio * (hi - lo);
      g1 = g(x1);
    } else {
      lo = x1;
      x1 = x2;
      g1 = g2;
      x2 = lo + kRatio * (hi - lo);
      g2 = g(x2);
    }
  }
  return w_of(g1 <= g2 ? x1 : x2);
}

// The roots of f in one half, w in [kLowestW, 0] or [0, kHighestW].
// `far_value` is f at the far end, `zero_sign` the sign just inside from
// w = 0 (that of f(0), or when f(0) = 0 the side the slope gives), and `dip`
// whether the slope at 0 lets the relation turn back across zero inside;
// `slope` is that of the half's function at 0.
void RootsInHalf(const RateRelation& f, bool lower_half, Real far_value, int zero_sign, bool dip,
                 Real slope, Real at_zero, std::vector<Real>& roots) {
  int far_sign = Sign(far_value);
  if (far_sign == 0 || zero_sign == 0) return;
  Real far_w = lower_half ? kLowestW : kHighestW;
  Real near_w = 0, near_value = at_zero;
  if (far_sign != zero_sign) {
    // One root inside; when f(0) = 0 a point nearer 0 than it brackets it.
    for (int step = 0; near_value == 0; ++step) {
      if (step == 400) return;
      near_w = far_w / std::ldexp(Real{1}, step + 1);
      near_value = f(near_w);
      if (Sign(near_value) == far_sign) near_value = 0;
    }
    // The sign is zero_sign from 0 to the root and far_sign beyond it: a
    // bracket close to the root from the tangent at 0, doubled until the
    // sign turns, saves Brent's method most of its halvings.
    Real bracket_w = far_w, bracket_value = far_value;
    Real guess = near_w == 0 && slope != 0 ? -near_value / slope : 0;
    if (guess != 0 && (guess < 0) == lower_half) {
      for (Real w = guess; std::fabs(w) < std::fabs(far_w); w *= 4) {
        Real value = f(w);
        if (Sign(value) != zero_sign) {
          bracket_w = w;
          bracket_value = value;
          break;
        }
        near_w = w;
        near_value = value;
        if (value == 0) break;
      }
    }
    if (near_value == 0) {
      roots.push_back(near_w);
      return;
    }
    roots.push_back(FindRoot(f, bracket_w, near_w, bracket_value, near_value));
    return;
  }
  // The same sign at both ends: none, or two about the lowest point.
  if (!dip || near_value == 0) return;
  Real low_w = LowestPoint(f, far_sign, lower_half);
  Real low_value = f(low_w);
  if (Sign(low_value) == far_sign) return;
  if (low_value == 0) {
    roots.push_back(low_w);
    return;
  }
  roots.push_back(FindRoot(f, far_w, low_w, far_value, low_value));
  roots.push_back(FindRoot(f, low_w, near_w, low_value, near_value));
}

// A long double answer as the double it rounds to, or kOutOfRange.
bool Fits(Real value) { return std::isfinite(value) && std::fabs(value) <= DBL_MAX; }

Solution Answer(const Plan& plan, Field solve, Real value) {
  Solution solution;
  solution.solved = plan;
  if (!Fits(value)) {
    solution.failure = Failure::kOutOfRange;
    return solution;
  }
  solution.value = static_cast<double>(value);
  if (solution.value == 0) solution.value = 0;  // no −0
  // The solved plan holds the answer as given, so that its totals and
  // table are those of the plan a user types back in.
  value = solution.value;
  switch (solve) {
    case Field::kFinal:
      solution.solved.final_amount = value;
      solution.solved.final_residual = 0;
      break;
    case Field::kPrincipal:
      solution.solved.principal = value;
      solution.solved.principal_residual = 0;
      break;
    case Field::kDeposit: solution.solved.deposit = value; break;
    case Field::kRate: solution.solved.rate = value; break;
    case Field::kYears: solution.solved.years = value; break;
    default: break;
  }
  return solution;
}

Solution NoAnswer(const Plan& plan, Failure failure) {
  Solution solution;
  solution.solved = plan;
  solution.failure = failure;
  return solution;
}

Solution SolvePrincipal(const Plan& plan) {
  Real n = Periods(plan), i = PeriodRate(plan), w = std::log1p(i);
  Real deposit_end = PeriodDeposit(plan, i);
  Real final_amount = plan.final_amount + plan.final_residual;
  if (w <= 0) {
    Real grown = Times(deposit_end, GrowthOverRate(i, w, n));
    return Answer(plan, Field::kPrincipal, (final_amount - grown) / std::exp(n * w));
  }
  Real discounted = Times(deposit_end, DiscountOverRate(i, w, n));
  return Answer(plan, Field::kPrincipal, final_amount * std::exp(-n * w) - discounted);
}

// D = (F − P·(1+i)^n)/((1+i·b)·((1+i)^n − 1)/i), the numerator as
// (F − P) − P·((1+i)^n − 1), or divided by (1+i)^n for growth.
Solution SolveDeposit(const Plan& plan) {
  Real n = Periods(plan), i = PeriodRate(plan), w = std::log1p(i);
  if (n == 0) return NoAnswer(plan, Failure::kNoPeriods);
  Real start = plan.begin ? 1 + i : 1;
  if (w <= 0) {
    Real short_of = Gap(plan) - (plan.principal + plan.principal_residual) * std::expm1(n * w);
    return Answer(plan, Field::kDeposit, short_of / (start * GrowthOverRate(i, w, n)));
  }
  Real short_of = Gap(plan) + (plan.final_amount + plan.final_residual) * std::expm1(-n * w);
  return Answer(plan, Field::kDeposit, short_of / (start * DiscountOverRate(i, w, n)));
}

Solution SolveYears(const Plan& plan) {
  Real i = PeriodRate(plan), w = std::log1p(i);
  Real deposit_end = PeriodDeposit(plan, i);
  Real gap = Gap(plan);
  if (gap == 0) return Answer(plan, Field::kYears, 0);
  // The balance moves the way of i·P + D·(1 + i·b), for ever.
  Real drift = i * plan.principal + deposit_end;
  if (drift == 0) return NoAnswer(plan, Failure::kStaysPut);
  if (drift > 0 && gap < 0) return NoAnswer(plan, Failure::kBelowStart);
  if (drift < 0 && gap > 0) return NoAnswer(plan, Failure::kAboveFalling);
  Real n;
  if (i == 0) {
    n = gap / plan.deposit;
  } else {
    // (1+i)^n = 1 + x, x = i·(F − P)/(i·P + D·(1 + i·b)).
    Real x = i * gap / drift;
    if (x <= -1) {
      Solution solution = NoAnswer(plan, Failure::kBeyondLimit);
      Real limit = -deposit_end / i;
      solution.limit = Fits(limit) ? static_cast<double>(limit) : 0;
      return solution;
    }
    n = std::log1p(x) / w;
  }
  return Answer(plan, Field::kYears, n / static_cast<Real>(plan.per_year));
}

Solution SolveRate(const Plan& plan) {
  Real n = Periods(plan);
  RateRelation f(plan, n);
  Real at_zero = f(0);
  // No rate can act: no period, all interest withheld, nothing in, or one
  // deposit paid at the end of the only period.
  bool rate_acts = n != 0 && plan.tax != 100 &&
                   !(plan.principal == 0 && (plan.deposit == 0 || (n == 1 && !plan.begin)));
  if (!rate_acts) return NoAnswer(plan, at_zero == 0 ? Failure::kEveryRate : Failure::kNoRate);

  Real slope = f.SlopeAtZero();
  std::vector<Real> roots;
  int below_sign = at_zero != 0 ? Sign(at_zero) : -Sign(slope);
  int above_sign = at_zero != 0 ? Sign(at_zero) : Sign(slope);
  if (at_zero == 0) {
    roots.push_back(0);
    if (slope == 0) below_sign = above_sign = 0;  // a double root at 0: the only one
  }
  // Below 0 the relation can come back across zero only if it rises towards
  // w = 0 away from its sign; above 0 only if it first falls towards zero.
  // Above 0 the function searched is f/(1+i)^n, whose slope at 0 is
  // f'(0) − n·f(0).
  bool dip_below = below_sign * slope > 0;
  bool dip_above = above_sign * (slope - n * at_zero) < 0;
  RootsInHalf(f, true, f(kLowestW), below_sign, dip_below, slope, at_zero, roots);
  RootsInHalf(f, false, f(kHighestW), above_sign, dip_above, slope - n * at_zero, at_zero, roots);
  if (roots.empty()) return NoAnswer(plan, Failure::kNoRate);

  // Rates in percent a year, ascending.
  Real to_percent = static_cast<Real>(plan.per_year) * 10000 / (100 - plan.tax);
  std::vector<Real> rates;
  for (Real w : roots) rates.push_back(std::expm1(w) * to_percent);
  std::sort(rates.begin(), rates.end());
  Real nearest = rates.front();
  for (Real rate : rates)
    if (std::fabs(rate) < std::fabs(nearest)) nearest = rate;
  Solution solution = Answer(plan, Field::kRate, nearest);
  if (solution.failure) return solution;
  for (Real rate : rates) {
    if (!Fits(rate)) continue;
    double value = static_cast<double>(rate);
    if (solution.rates.empty() || solution.rates.back() != value)
      solution.rates.push_back(value == 0 ? 0 : value);
  }
  return solution;
}

}  // namespace

std::optional<Refusal> CheckPlan(const Plan& plan, Field solve) {
  auto given = [&](Field field) { return field != solve; };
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
  if (given(Field::kRate) && PeriodRate(plan) <= -1)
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

Solution Solve(const Plan& plan, Field solve) {
  switch (solve) {
    case Field::kFinal: return Answer(plan, solve, Balance(plan, Periods(plan)));
    case Field::kPrincipal: return SolvePrincipal(plan);
    case Field::kDeposit: return SolveDeposit(plan);
    case Field::kRate: return SolveRate(plan);
    case Field::kYears: return SolveYears(plan);
    default: return NoAnswer(plan, Failure::kNoRate);
  }
}

long double Balance(const Plan& plan, long double periods) {
  if (periods == 0) return plan.principal;
  Real i = PeriodRate(plan), w = std::log1p(i);
  // (1+i)^n as 1 + ((1+i)^n − 1): an error of a unit of the last place of
  // the principal at most, and one function call less.
  Real growth = std::expm1(periods * w);
  return Times(plan.principal + plan.principal_residual, growth + 1) +
         Times(PeriodDeposit(plan, i), i == 0 ? periods : growth / i);
}

Totals Summarize(const Plan& solved) {
  Totals totals;
  Real n = Periods(solved), i = PeriodRate(solved);
  Real deposits = solved.deposit * n;
  totals.paid_in = static_cast<double>(solved.principal + solved.principal_residual + deposits);
  totals.interest = static_cast<double>(Gap(solved) - deposits);
  totals.periods = static_cast<double>(n);
  // n within a few units of rounding of a whole number counts as whole.
  Real whole = std::ceil(n);
  if (whole >= 1 && n - (whole - 1) <= 64 * LDBL_EPSILON * std::fmax(1, n)) whole -= 1;
  totals.whole_periods = static_cast<double>(whole);
  totals.period_rate = static_cast<double>(i * 100);
  totals.effective_rate =
      static_cast<double>(std::expm1(static_cast<Real>(solved.per_year) * std::log1p(i)) * 100);
  return totals;
}

std::uint64_t TableRows(const Plan& solved) {
  if (!(solved.years > 0)) return 0;
  Real rows = std::ceil(solved.years);
  return rows >= 1e18L ? static_cast<std::uint64_t>(1e18L) : static_cast<std::uint64_t>(rows);
}

std::vector<YearRow> Table(const Plan& solved) {
  std::vector<YearRow> rows;
  std::uint64_t count = TableRows(solved);
  Real k = static_cast<Real>(solved.per_year);
  Real start_periods = 0, start_balance = 0;
  for (std::uint64_t row = 1; row <= count; ++row) {
    Real end_years = std::fmin(static_cast<Real>(row), solved.years);
    Real end_periods = row == count ? Periods(solved) : end_years * k;
    Real paid = solved.deposit * (end_periods - start_periods) + (row == 1 ? solved.principal : 0);
    // The interest from the balances as doubles, so that the columns add up
    // as written and a row without interest shows none.
    Real balance = static_cast<double>(Balance(solved, end_periods));
    paid = static_cast<double>(paid);
    rows.push_back({static_cast<double>(end_years), static_cast<double>(paid),
                    static_cast<double>(balance - start_balance - paid),
                    static_cast<double>(balance)});
    start_periods = end_periods;
    start_balance = balance;
  }
  return rows;
}

}  // namespace savings::plan
