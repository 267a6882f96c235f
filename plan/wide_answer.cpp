// The wide evaluation: the relation of savings_plan.h from the exact
// values of the texts, in exact fractions or in wide binary floating point
// with a running bound on the error of every step.
#include "plan/wide_answer.h"

#include <algorithm>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <utility>

namespace savings::plan {

namespace {

namespace mp = boost::multiprecision;
using Integer = mp::cpp_int;
using Fraction = mp::cpp_rational;

// A text's power of ten beyond 10^±400 is not taken exactly (its value is
// then beyond a double's range or below its smallest, and the plan has
// been refused or reads as 0 already); such a plan has no wide answer.
constexpr int kLargestExponent = 400;
// (1+i)^n in fractions only while its numerator and denominator stay
// within about 2^18 bits each (some 5 ms natively at the most, where 2^20
// took 25 ms: the page answers a key within a frame); beyond it (centuries
// of monthly periods at a rate of many digits) the floating point
// evaluation takes it.
constexpr std::uint64_t kMostPowerBits = std::uint64_t{1} << 18;

Integer PowerOfTen(unsigned k) { return mp::pow(Integer(10), k); }

// A double's value, exactly.
Fraction FractionOf(double x) {
  if (x == 0) return Fraction(0);
  int exponent = 0;
  double fraction = std::frexp(x, &exponent);  // x = fraction·2^exponent, 1/2 <= |fraction| < 1
  Fraction value(Integer(static_cast<std::int64_t>(std::ldexp(fraction, 53))));
  exponent -= 53;
  if (exponent > 0) value *= Fraction(Integer(1) << exponent);
  if (exponent < 0) value /= Fraction(Integer(1) << -exponent);
  return value;
}

// A field's exact value: its text where a reader gave one, else its
// double-double.
std::optional<Fraction> ExactValue(const Plan& plan, Field field, DoubleDouble value) {
  const ExactDecimal& text = plan.decimals[static_cast<std::size_t>(field)];
  if (!text.known) return FractionOf(value.hi) + FractionOf(value.lo);
  if (std::abs(text.exponent) > kLargestExponent) return std::nullopt;
  Fraction exact(Integer(text.high) * PowerOfTen(text.low_digits) + Integer(text.low));
  auto power = static_cast<unsigned>(std::abs(text.exponent));
  if (text.exponent > 0) exact *= Fraction(PowerOfTen(power));
  if (text.exponent < 0) exact /= Fraction(PowerOfTen(power));
  return text.negative ? Fraction(-exact) : exact;
}

// The plan's numbers as exact fractions.
struct Exact {
  Fraction principal, deposit, final_amount;
  Fraction i;  // the rate a period after tax
  Fraction n;  // periods
  bool begin = false;
  std::uint32_t per_year = 1;
};

std::optional<Exact> ExactInputs(const Plan& plan, Unknown solve) {
  Exact exact;
  exact.begin = plan.begin;
  exact.per_year = plan.per_year;
  struct Input {
    Field field;
    DoubleDouble value;
    Fraction* exact;
  };
  Fraction rate, years, tax;
  const Input inputs[] = {{Field::kFinal, plan.final_amount, &exact.final_amount},
                          {Field::kPrincipal, plan.principal, &exact.principal},
                          {Field::kDeposit, plan.deposit, &exact.deposit},
                          {Field::kRate, plan.rate, &rate},
                          {Field::kYears, plan.years, &years},
                          {Field::kTax, plan.tax, &tax}};
  for (const Input& input : inputs) {
    if (input.field == FieldOf(solve)) continue;
    std::optional<Fraction> value = ExactValue(plan, input.field, input.value);
    if (!value) return std::nullopt;
    *input.exact = *value;
  }
  Fraction k(plan.per_year);
  exact.i = rate * (100 - tax) / (10000 * k);
  exact.n = years * k;
  return exact;
}

// numerator/denominator rounded to the nearest double, ties to even;
// nothing beyond the largest double.
std::optional<double> NearestDouble(const Integer& numerator, const Integer& denominator) {
  if (numerator == 0) return 0.0;
  bool negative = (numerator < 0) != (denominator < 0);
  Integer top = mp::abs(numerator), bottom = mp::abs(denominator);
  // The quotient times 2^shift in [2^52, 2^54), but no bit below 2^-1074.
  long shift = 53 - (static_cast<long>(mp::msb(top)) - static_cast<long>(mp::msb(bottom)));
  shift = std::min(shift, 1074L);
  if (shift >= 0) top <<= static_cast<unsigned>(shift);
  if (shift < 0) bottom <<= static_cast<unsigned>(-shift);
  Integer quotient, remainder;
  mp::divide_qr(top, bottom, quotient, remainder);
  if (quotient >= Integer(1) << 53) {
    // top = (2q + b)·bottom + r = q·(2·bottom) + (b·bottom + r)
    if (mp::bit_test(quotient, 0)) remainder += bottom;
    bottom <<= 1;
    quotient >>= 1;
    --shift;
  }
  Integer twice = remainder << 1;
  if (twice > bottom || (twice == bottom && mp::bit_test(quotient, 0))) ++quotient;
  double value = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(quotient)),
                            static_cast<int>(-shift));
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

// The exact answer as numerator and denominator where the relation is
// rational: no interest, or a whole number of periods (years only when the
// target is the principal, or there is no interest). `rational` false
// where it is not; a zero denominator where there is no answer.
struct RationalResult {
  bool rational = false;
  Integer numerator, denominator;
};

RationalResult Of(const Fraction& value) {
  return {true, mp::numerator(value), mp::denominator(value)};
}
RationalResult NoRationalAnswer() { return {true, 0, 0}; }

RationalResult WithoutInterest(const Exact& x, Unknown solve) {
  switch (solve) {
    case Unknown::kFinal: return Of(x.principal + x.deposit * x.n);
    case Unknown::kPrincipal: return Of(x.final_amount - x.deposit * x.n);
    case Unknown::kDeposit:
      return x.n == 0 ? NoRationalAnswer() : Of((x.final_amount - x.principal) / x.n);
    case Unknown::kYears:
      if (x.final_amount == x.principal) return Of(Fraction(0));
      if (x.deposit == 0) return NoRationalAnswer();
      return Of((x.final_amount - x.principal) / (x.deposit * x.per_year));
    case Unknown::kRate: break;
  }
  return {};
}

RationalResult RationalAnswer(const Exact& x, Unknown solve) {
  if (x.i == 0) return WithoutInterest(x, solve);
  if (solve == Unknown::kYears) {
    if (x.final_amount == x.principal) return Of(Fraction(0));
    return {};
  }
  if (mp::denominator(x.n) != 1 || x.n < 0) return {};
  if (x.n == 0) {
    if (solve == Unknown::kFinal) return Of(x.principal);
    if (solve == Unknown::kPrincipal) return Of(x.final_amount);
    return NoRationalAnswer();
  }
  // i = a/b, 1 + i = c/b (c > 0 above -100 % a period), (1+i)^n = G/B.
  Integer a = mp::numerator(x.i), b = mp::denominator(x.i), c = b + a;
  Integer periods = mp::numerator(x.n);
  std::uint64_t bits = std::max(mp::msb(c), mp::msb(b)) + 1;
  if (periods > kMostPowerBits / bits) return {};
  auto count = static_cast<unsigned>(periods);
  Integer big_g = mp::pow(c, count), big_b = mp::pow(b, count);
  // The deposit grown to its period's end: D·s/b, s = b + a at the start.
  const Integer& s = x.begin ? c : b;
  Integer pn = mp::numerator(x.principal), pd = mp::denominator(x.principal);
  Integer dn = mp::numerator(x.deposit), dd = mp::denominator(x.deposit);
  Integer fn = mp::numerator(x.final_amount), fd = mp::denominator(x.final_amount);
  Integer growth = big_g - big_b;
  switch (solve) {
    // F = P·G/B + D·s·(G − B)/(a·B)
    case Unknown::kFinal:
      return {true, pn * dd * big_g * a + dn * pd * s * growth, pd * dd * a * big_b};
    // P = (F·a·B − D·s·(G − B))/(a·G)
    case Unknown::kPrincipal:
      return {true, fn * dd * big_b * a - dn * fd * s * growth, fd * dd * a * big_g};
    // D = (F·B − P·G)·a/(s·(G − B))
    case Unknown::kDeposit:
      return {true, (fn * pd * big_b - pn * fd * big_g) * a, fd * pd * s * growth};
    default: break;
  }
  return {};
}

// The same relation in binary floating point of `Bits` bits, every value
// carried with a bound on its distance from the exact one.
template <unsigned Bits>
struct WideFloat {
  using Float = mp::number<mp::cpp_bin_float<Bits, mp::digit_base_2>, mp::et_off>;

  // |exact − value| <= error.
  struct Bounded {
    Float value, error;
  };

  // An operation rounds to within 2^-Bits of its result; twice that is
  // taken, which also covers the rounding of the bounds themselves.
  static Float Unit() { return mp::ldexp(Float(1), 1 - static_cast<int>(Bits)); }
  // exp and log are taken to be within 2^16 units of the last place of
  // their result (and log's also of 1): far more than their series and
  // argument reductions lose, so that the bound holds.
  static Float FunctionUnit() { return mp::ldexp(Float(1), 16 - static_cast<int>(Bits)); }

  static Float Infinite() { return std::numeric_limits<Float>::infinity(); }

  static Bounded Rounded(const Float& value, const Float& error) {
    return {value, error + mp::abs(value) * Unit()};
  }
  static Bounded Of(const Fraction& x) {
    Float value = Float(mp::numerator(x)) / Float(mp::denominator(x));
    return {value, 3 * mp::abs(value) * Unit()};
  }
  static Bounded Add(const Bounded& a, const Bounded& b) {
    return Rounded(a.value + b.value, a.error + b.error);
  }
  static Bounded Sub(const Bounded& a, const Bounded& b) {
    return Rounded(a.value - b.value, a.error + b.error);
  }
  static Bounded Mul(const Bounded& a, const Bounded& b) {
    return Rounded(a.value * b.value,
                   mp::abs(a.value) * b.error + mp::abs(b.value) * a.error + a.error * b.error);
  }
  // |a/b − a'/b'| <= (|a − a'| + |a/b|·|b − b'|)/(|b| − |b − b'|).
  static Bounded Div(const Bounded& a, const Bounded& b) {
    Float least = mp::abs(b.value) - b.error;
    if (!(least > 0)) return {0, Infinite()};
    Float value = a.value / b.value;
    return Rounded(value, (a.error + mp::abs(value) * b.error) / least);
  }
  // e^(x ± t) is within e^x·(e^t − 1) of e^x, and e^t − 1 <= t + t² for
  // t <= 1.
  static Bounded Exp(const Bounded& x) {
    if (!(x.error <= 1)) return {0, Infinite()};
    Float value = mp::exp(x.value);
    Float error = mp::abs(value) * (x.error + x.error * x.error);
    return {value, error + mp::abs(value) * (1 + mp::abs(x.value)) * FunctionUnit()};
  }
  // log(x ± t) is within −log(1 − r) <= r + r² of log x, r = t/x <= 1/2.
  static Bounded Log(const Bounded& x) {
    if (!(x.value > 0) || !(2 * x.error <= x.value)) return {0, Infinite()};
    Float ratio = x.error / x.value;
    Float value = mp::log(x.value);
    return {value, ratio + ratio * ratio + (1 + mp::abs(value)) * FunctionUnit()};
  }

  // The double a value rounds to, where its whole interval rounds to it.
  static std::optional<double> Decide(const Bounded& x) {
    if (!(x.error < mp::abs(x.value))) return std::nullopt;
    double near = static_cast<double>(x.value);
    if (!std::isfinite(near)) return std::nullopt;
    for (double candidate :
         {near, std::nextafter(near, -INFINITY), std::nextafter(near, INFINITY)}) {
      if (!std::isfinite(candidate) || candidate == 0) continue;
      double up = std::nextafter(candidate, INFINITY), down = std::nextafter(candidate, -INFINITY);
      Float above = std::isfinite(up) ? (Float(candidate) + Float(up)) / 2
                                      : Float(candidate) + (Float(candidate) - Float(down)) / 2;
      Float below = std::isfinite(down) ? (Float(candidate) + Float(down)) / 2
                                        : Float(candidate) - (Float(up) - Float(candidate)) / 2;
      if (x.value - x.error > below && x.value + x.error < above) return candidate;
    }
    return std::nullopt;
  }

  static std::optional<double> Answer(const Exact& x, Unknown solve) {
    Bounded one = {1, 0};
    Bounded one_plus_i = Of(1 + x.i);
    if (solve == Unknown::kYears) {
      // (1+i)^n = 1 + i·(F − P)/(i·P + D·(1 + i·b)), all of it exact.
      Fraction drift = x.i * x.principal + x.deposit * (x.begin ? 1 + x.i : Fraction(1));
      if (drift == 0) return std::nullopt;
      Fraction reached = 1 + x.i * (x.final_amount - x.principal) / drift;
      if (reached <= 0) return std::nullopt;
      Bounded periods = Div(Log(Of(reached)), Log(one_plus_i));
      std::optional<double> years = Decide(Div(periods, Of(Fraction(x.per_year))));
      if (years && *years < 0) return std::nullopt;
      return years;
    }
    Bounded grown = Exp(Mul(Of(x.n), Log(one_plus_i)));  // (1+i)^n
    Bounded annuity = Div(Sub(grown, one), Of(x.i));     // ((1+i)^n − 1)/i
    Bounded deposit_end = Of(x.begin ? 1 + x.i : Fraction(1));
    switch (solve) {
      case Unknown::kFinal:
        return Decide(
            Add(Mul(Of(x.principal), grown), Mul(Of(x.deposit), Mul(deposit_end, annuity))));
      case Unknown::kPrincipal:
        return Decide(
            Div(Sub(Of(x.final_amount), Mul(Of(x.deposit), Mul(deposit_end, annuity))), grown));
      case Unknown::kDeposit:
        return Decide(
            Div(Sub(Of(x.final_amount), Mul(Of(x.principal), grown)), Mul(deposit_end, annuity)));
      default: break;
    }
    return std::nullopt;
  }
};

}  // namespace

std::optional<double> WideAnswer(const Plan& plan, Unknown solve) {
  if (solve == Unknown::kRate) return std::nullopt;
  // One evaluation at a time in the process. Boost's wide floats fill some
  // of their constants (std::numeric_limits' infinity and epsilon among
  // them) on first use, setting a flag before the value and taking no lock.
  // With two batch workers in here at once, a row's answer depended on the
  // threads' timing (deposits at −99.99 %: about one run in 160 with four
  // jobs; none in 4,500 runs with this lock). Few plans come here, so the
  // wait costs nothing that shows.
  static std::mutex one_at_a_time;
  std::lock_guard lock(one_at_a_time);
  std::optional<Exact> exact = ExactInputs(plan, solve);
  if (!exact) return std::nullopt;
  RationalResult rational = RationalAnswer(*exact, solve);
  if (rational.rational) {
    if (rational.denominator == 0) return std::nullopt;
    std::optional<double> value = NearestDouble(rational.numerator, rational.denominator);
    if (solve == Unknown::kYears && value && *value < 0) return std::nullopt;
    return value;
  }
  // Two widths, not a ladder of them: each is some 90 kB of code (the
  // page's module carries it), and 256 bits decide all but the rarest.
  if (auto value = WideFloat<256>::Answer(*exact, solve)) return value;
  return WideFloat<2048>::Answer(*exact, solve);
}

}  // namespace savings::plan
