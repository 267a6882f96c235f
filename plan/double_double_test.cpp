// The double-double arithmetic and the root finding, against values worked
// out in 60-digit arithmetic outside this code (mpmath), each written as
// the pair of doubles nearest it, and against functions whose roots and
// least points are known by hand.
#include "plan/double_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "plan/fused_products_testing.h"
#include "plan/root_finding.h"

namespace savings::plan {
namespace {

// |got − want| in units of 2^-100 of |want|.
double ErrorIn2ToMinus100(DoubleDouble got, DoubleDouble want) {
  DoubleDouble error = Abs(got - want);
  return error.hi / (std::fabs(want.hi) * 0x1p-100);
}

// Bit for bit, the sign of a zero included.
bool SameBits(DoubleDouble a, DoubleDouble b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(DoubleDouble, ErrorFreeTransformationsAreExact) {
  // 0.1 + 0.2 rounds to 0.30000000000000004; the exact sum of the two
  // doubles is below it by 2.7755575615628914e-17 (2^-55).
  DoubleDouble sum = TwoSum(0.1, 0.2);
  EXPECT_EQ(sum.hi, 0.30000000000000004);
  EXPECT_EQ(sum.lo, -2.7755575615628914e-17);
  // (2^27 + 1)² = 2^54 + 2^28 + 1: the 1 is the product's error.
  DoubleDouble square = TwoProduct(134217729.0, 134217729.0);
  EXPECT_EQ(square.hi, 0x1p54 + 0x1p28);
  EXPECT_EQ(square.lo, 1.0);
  // The same beyond 2^996, where the factors are scaled for the split.
  DoubleDouble big = TwoProduct(0x1p970 * 134217729.0, 134217729.0 * 0x1p-100);
  EXPECT_EQ(big.hi, (0x1p54 + 0x1p28) * 0x1p870);
  EXPECT_EQ(big.lo, 0x1p870);
  // Near overflow, where a half of Dekker's split or a product of halves
  // would overflow: (2^53 − 1)²·2^918 is (2^106 − 2^54 + 1)·2^918, which
  // rounds to (2^53 − 2)·2^971 and leaves 2^918; and DBL_MAX/2 exactly.
  for (auto [a, b] : {std::pair{0x1.fffffffffffffp511, 0x1.fffffffffffffp511},
                      std::pair{DBL_MAX, 0x1.fffffffffffffp-1}}) {
    DoubleDouble near = DekkerProduct(a, b);
    EXPECT_EQ(near.hi, 0x1.ffffffffffffep1023) << a << " * " << b;
    EXPECT_EQ(near.lo, 0x1p918) << a << " * " << b;
  }
  EXPECT_TRUE(SameBits(DoubleDouble(DBL_MAX) * 0.5, {0x1.fffffffffffffp1022, 0.0}));
  EXPECT_TRUE(SameBits(DoubleDouble(0x1p-23) * DBL_MAX, {0x1.fffffffffffffp1000, 0.0}));
  // Overflow gives infinity, not NaN.
  EXPECT_EQ((DoubleDouble(1e308) * 10.0).hi, HUGE_VAL);
  EXPECT_EQ((DoubleDouble(1.7e308) + 1.7e308).hi, HUGE_VAL);
}

TEST(DoubleDouble, DividesToAbout104Bits) {
  // 1/3 and 2/7 to 60 digits, as double pairs.
  EXPECT_LE(
      ErrorIn2ToMinus100(DoubleDouble(1.0) / 3.0, {0.3333333333333333, 1.850371707708594e-17}), 1);
  EXPECT_LE(
      ErrorIn2ToMinus100(DoubleDouble(2.0) / 7.0, {0.2857142857142857, 1.586032892321652e-17}), 1);
}

// The division of two doubles by their exact remainders gives the general
// division's bits: integers over powers of ten (what the reader divides),
// random doubles across the range it takes, and those outside it, which
// it hands to the general division.
TEST(DoubleDouble, QuotientOfDoublesIsTheGeneralDivision) {
  std::mt19937_64 random(20270101);
  double tens[23] = {1};
  for (int k = 1; k < 23; ++k) tens[k] = tens[k - 1] * 10;
  auto check = [](double a, double b) {
    DoubleDouble fast = Quotient(a, b), general = DoubleDouble(a) / DoubleDouble(b);
    EXPECT_TRUE(SameBits(fast, general)) << a << " / " << b << ": " << fast.hi << " + " << fast.lo
                                         << " against " << general.hi << " + " << general.lo;
    return SameBits(fast, general);
  };
  for (int t = 0; t < 300000; ++t) {
    std::uint64_t digits = random() >> (11 + random() % 53);
    double a = static_cast<double>(digits == 0 ? 1 : digits);
    double b = tens[random() % 23];
    if (t % 3 == 1) b = static_cast<double>(random() >> 11 | 1);
    if (t % 3 == 2) {
      a = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 500) - 250);
      b = std::ldexp(static_cast<double>(random() >> 11 | 1),
                     static_cast<int>(random() % 500) - 250);
    }
    if (!check(t % 2 ? -a : a, b)) break;
  }
  // What the reader leaves out when it scales by 10^0: a normalised value
  // times 1 is that value.
  for (int t = 0; t < 1000; ++t) {
    DoubleDouble x = DoubleDouble(static_cast<double>(random() >> 11)) / 3.0;
    x = Scale(x, static_cast<int>(random() % 200) - 100);
    EXPECT_TRUE(SameBits(x * 1.0, x)) << x.hi << " + " << x.lo;
  }
  // Exact quotients, whose remainders are zeros, and the edges.
  for (double a : {0.0, -0.0, 1.0, 3.0, 1e22, 9007199254740991.0, 0x1p200, 0x1p-200, 1e-300, 1e300,
                   HUGE_VAL, std::nan("")})
    for (double b : {1.0, 3.0, 10.0, 1e22, -7.0, 0x1p-201, 1e300, 0.0, HUGE_VAL}) check(a, b);
}

// A double-double over a double by the same digits: the period rate's
// rate·(100 − tax) over 10000·k (decimals of a few places, per_year from 1
// to 10^6), random double-doubles and divisors across the range taken, and
// those outside it or at its edges (exact quotients, zeros of either sign,
// infinities, NaN), with products' errors both ways.
TEST(DoubleDouble, QuotientByDoubleIsTheGeneralDivision) {
  std::mt19937_64 random(20270102);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto check = [](DoubleDouble a, double b) {
    DoubleDouble fast = QuotientByDouble(a, b), general = a / DoubleDouble(b);
    EXPECT_TRUE(SameBits(fast, general))
        << a.hi << " + " << a.lo << " / " << b << ": " << fast.hi << " + " << fast.lo << " against "
        << general.hi << " + " << general.lo;
    return SameBits(fast, general);
  };
  const double per_years[] = {1, 2, 4, 12, 52, 365, 8760, 1000000};
  for (bool fused : {true, false}) {
    FusedProductsSetTo products(fused && fused_products);
    for (int t = 0; t < 200000; ++t) {
      double places = std::pow(10.0, static_cast<double>(random() % 5));
      DoubleDouble rate = DoubleDouble(std::round(uniform(-100, 2000) * places)) / places;
      DoubleDouble tax = DoubleDouble(std::round(uniform(0, 100) * 1000)) / 1000.0;
      DoubleDouble a = rate * (100.0 - tax);
      double b = 10000 * per_years[random() % 8];
      if (t % 2 == 1) {
        a = DoubleDouble(std::ldexp(uniform(-1, 1), static_cast<int>(random() % 400) - 200)) / 3.0;
        b = std::ldexp(uniform(0.5, 1), static_cast<int>(random() % 400) - 199);
      }
      if (!check(a, b)) break;
    }
    for (double hi : {0.0, -0.0, 1.0, -3.0, 0.5, 1e22, 0x1p200, 0x1p-200, 1e-300, 1e300, HUGE_VAL,
                      std::nan("")})
      for (double b : {1.0, 3.0, 10000.0, 120000.0, 0x1p200, 0x1p-200, 0x1p-201, 1e300, HUGE_VAL})
        for (double lo : {0.0, -0.0, 0x1p-80})
          check(FastTwoSum(hi, std::isfinite(hi) && std::fabs(hi) >= 1 ? lo * hi : 0.0), b);
  }
}

// The processor's fused multiply-add and Dekker's split give a product's
// error bit for bit, over factors whose exponents span the whole range:
// subnormals, products near 2^-969 and near overflow, factors beyond 2^996
// (split scaled), signs, zeros, infinities and NaN. Where the fused
// instruction is used at all, its error is the one Dekker's gives, and both
// are the exact a·b − round(a·b), worked out in integers (Boost's cpp_int).
using boost::multiprecision::cpp_int;

// Whether product + error is a·b exactly: each double as an integer times
// 2^(e − 53), all brought to the smallest of the exponents.
bool ExactProduct(double a, double b, double product, double error) {
  struct Term {
    cpp_int digits;
    int exponent;
  };
  auto exactly = [](double x) {
    int exponent = 0;
    double fraction = std::frexp(x, &exponent);
    return Term{cpp_int(static_cast<std::int64_t>(std::ldexp(fraction, 53))), exponent - 53};
  };
  Term ta = exactly(a), tb = exactly(b), tp = exactly(product), te = exactly(error);
  Term ab{ta.digits * tb.digits, ta.exponent + tb.exponent};
  int low = std::min({ab.exponent, tp.exponent, te.exponent});
  auto at_low = [low](const Term& t) { return cpp_int(t.digits << (t.exponent - low)); };
  return at_low(ab) == at_low(tp) + at_low(te);
}

// Factors of every size: random significands at random exponents, and the
// edges.
std::vector<double> Factors(std::mt19937_64& random) {
  std::vector<double> factors = {0.0,
                                 -0.0,
                                 1.0,
                                 3.0,
                                 0.1,
                                 134217729.0,
                                 DBL_MIN,
                                 DBL_MIN / 3,
                                 0x1p-1074,
                                 0x1p-1050 * 3,
                                 DBL_MAX,
                                 std::nextafter(0x1p996, 0.0),
                                 0x1p996,
                                 std::nextafter(0x1p996, HUGE_VAL),
                                 0x1p1023 * 1.9999999,
                                 HUGE_VAL,
                                 std::nan("")};
  for (int k = 0; k < 200; ++k) {
    double significand = 1 + static_cast<double>(random() >> 12) * 0x1p-52;
    int exponent = static_cast<int>(random() % 2100) - 1075;
    factors.push_back(std::ldexp(significand, exponent));
  }
  for (std::size_t k = 0, n = factors.size(); k < n; k += 2) factors.push_back(-factors[k]);
  return factors;
}

TEST(DoubleDouble, FusedProductGivesDekkersBits) {
  if (!CanCompareFusedProducts()) GTEST_SKIP() << "this processor has no fused multiply-add";
  std::mt19937_64 random(20270102);
  std::vector<double> factors = Factors(random);
  std::vector<std::pair<double, double>> pairs;
  for (double a : factors)
    for (double b : factors) pairs.emplace_back(a, b);
  // Products at the edges of the fused range and of Dekker's exactness:
  // b chosen so that a·b lies near 2^k.
  for (int k : {-1074, -1040, -1000, -970, -969, -968, -961, -960, -959, 999, 1000, 1001, 1023})
    for (int t = 0; t < 2000; ++t) {
      double a = std::ldexp(1 + static_cast<double>(random() >> 12) * 0x1p-52,
                            static_cast<int>(random() % 1900) - 950);
      double b = std::ldexp(1 + static_cast<double>(random() >> 12) * 0x1p-52, k) / a;
      pairs.emplace_back(t % 2 ? -a : a, b);
    }
  // And just below overflow, where Dekker's partial products overflow.
  for (int t = 0; t < 2000; ++t) {
    double a = std::ldexp(1 + static_cast<double>(random() >> 12) * 0x1p-52,
                          static_cast<int>(random() % 900) + 28);
    double b = std::ldexp(1 - static_cast<double>(random() >> 12) * 0x1p-76, 1024) / a;
    pairs.emplace_back(a, t % 2 ? -b : b);
  }
  std::size_t taken = 0, mismatches = 0;
  for (auto [a, b] : pairs) {
    DoubleDouble on, off;
    {
      FusedProductsSetTo fused(true);
      on = TwoProduct(a, b);
    }
    {
      FusedProductsSetTo dekker(false);
      off = TwoProduct(a, b);
    }
    DoubleDouble dekker = DekkerProduct(a, b);
    bool same = SameBits(on, off) && SameBits(off, dekker);
#if defined(__x86_64__)
    if (FusedProductIsDekkers(dekker.hi)) {
      ++taken;
      double error = FusedMultiplyAdd(a, b, -dekker.hi);
      same = same && SameBits({dekker.hi, error}, dekker) && ExactProduct(a, b, dekker.hi, error);
    }
#endif
    if (!same && ++mismatches <= 10)
      ADD_FAILURE() << std::hexfloat << a << " * " << b << ": fused " << on.hi << " + " << on.lo
                    << ", Dekker " << off.hi << " + " << off.lo << std::defaultfloat;
  }
  EXPECT_EQ(mismatches, 0u);
  // The fused instruction took most products: the common sizes are inside
  // its range, so this compared it and did not only compare Dekker's twice.
  EXPECT_GT(taken, pairs.size() / 4);
  EXPECT_TRUE(FusedProductIsDekkers(1e6 * 0.05));
  EXPECT_FALSE(FusedProductIsDekkers(0x1p-970));
}

struct FunctionCase {
  const char* name;
  DoubleDouble (*function)(DoubleDouble);
  DoubleDouble x;
  DoubleDouble want;  // mpmath at 60 digits, as the pair of doubles nearest it
};

const FunctionCase kFunctions[] = {
    {"exp 1", Exp, 1.0, {2.718281828459045, 1.4456468917292502e-16}},
    {"exp -0.001", Exp, -0.001, {0.999000499833375, -3.026024053145243e-17}},
    {"exp 700", Exp, 700.0, {1.0142320547350045e+304, 1.6666571920734673e+287}},
    {"exp -600", Exp, -600.0, {2.6503965530043108e-261, 6.377342817491395e-278}},
    {"expm1 1e-20", Expm1, 1e-20, {1e-20, 5e-41}},
    {"expm1 0.3", Expm1, 0.3, {0.3498588075760031, 1.6549155728191776e-17}},
    {"expm1 -5", Expm1, -5.0, {-0.9932620530009145, -8.577826438071882e-18}},
    {"log 10", Log, 10.0, {2.302585092994046, -2.1707562233822494e-16}},
    {"log 1e-300", Log, 1e-300, {-690.7755278982137, -2.3670096176709832e-14}},
    {"log 1.0000001", Log, 1.0000001, {9.999999505838704e-08, 1.5249709528441489e-24}},
    {"log1p 1e-18", Log1p, 1e-18, {1e-18, -5.0000000000000005e-37}},
    {"log1p -0.4", Log1p, -0.4, {-0.5108256237659907, 1.5233815099851014e-18}},
    {"log1p 3", Log1p, 3.0, {1.3862943611198906, 4.638093627692599e-17}},
};

TEST(DoubleDouble, ElementaryFunctionsToAbout2ToMinus100) {
  for (const FunctionCase& c : kFunctions) {
    DoubleDouble got = c.function(c.x);
    EXPECT_LE(ErrorIn2ToMinus100(got, c.want), 16) << c.name << ": " << got.hi << " + " << got.lo;
  }
  EXPECT_EQ(Exp(710.0).hi, HUGE_VAL);
  EXPECT_EQ(Exp(-746.0).hi, 0);
  EXPECT_EQ(Expm1(-800.0).hi, -1);
  EXPECT_EQ(Log(1.0).hi, 0);
}

TEST(RootFinding, BrentFindsKnownRoots) {
  // x² − 2 on [1, 2]: √2 to 60 digits.
  auto square = [](DoubleDouble x) { return x * x - 2.0; };
  SearchResult root = FindRoot(square, 1.0, 2.0, square(1.0), square(2.0));
  EXPECT_TRUE(root.converged);
  EXPECT_LE(ErrorIn2ToMinus100(root.at, {1.4142135623730951, -9.667293313452913e-17}), 64);
  // e^x = 10 on [0, 5]: log 10.
  auto grows = [](DoubleDouble x) { return Exp(x) - 10.0; };
  root = FindRoot(grows, 0.0, 5.0, grows(0.0), grows(5.0));
  EXPECT_LE(ErrorIn2ToMinus100(root.at, {2.302585092994046, -2.1707562233822494e-16}), 64);
  // A root at an end, and a bracket of one point.
  EXPECT_EQ(FindRoot(square, 2.0, 3.0, 0.0, square(3.0)).at, DoubleDouble(2.0));
  auto line = [](DoubleDouble x) { return x - 1.0; };
  EXPECT_EQ(FindRoot(line, 0.5, 0.5, line(0.5), line(0.5)).at, DoubleDouble(0.5));
}

TEST(RootFinding, TheStepLimitIsReported) {
  // (x − 0.5)³ is flat at its root: from [0, 3] three steps cannot
  // reach it, and the search says so; the interpolations gain little on a
  // triple root, and 400 steps are needed to meet the test.
  auto cube = [](DoubleDouble x) { return (x - 0.5) * (x - 0.5) * (x - 0.5); };
  SearchResult root = FindRoot(cube, 0.0, 3.0, cube(0.0), cube(3.0), 3);
  EXPECT_FALSE(root.converged);
  SearchResult full = FindRoot(cube, 0.0, 3.0, cube(0.0), cube(3.0), 1000);
  EXPECT_TRUE(full.converged);
  EXPECT_NEAR(full.at.hi, 0.5, 1e-30);
}

TEST(RootFinding, GoldenSectionFindsTheLowestPoint) {
  // (x − 0.3)² + 1 is least at 0.3; 90 steps leave about 2^-62 of the
  // interval, and a double's resolution of a flat minimum is 2^-26.
  auto bowl = [](DoubleDouble x) { return (x - 0.3) * (x - 0.3) + 1.0; };
  SearchResult low = LowestPoint(bowl, 0.0, 1.0);
  EXPECT_NEAR(low.at.hi, 0.3, 1e-12);
  // Fewer steps, a coarser point: 10 steps leave 0.618^10 = 0.008.
  EXPECT_NEAR(LowestPoint(bowl, 0.0, 1.0, 10).at.hi, 0.3, 0.01);
}

TEST(RootFinding, BothSearchesWorkInDoubles) {
  // √2 = 1.4142135623730950488…, to within four units of 2^-52 of it, and
  // the step limit reported as in double-doubles.
  auto square = [](double x) { return x * x - 2; };
  Found<double> root = FindRootOf<double>(square, 1.0, 2.0, square(1.0), square(2.0));
  EXPECT_TRUE(root.converged);
  EXPECT_NEAR(root.at, 1.4142135623730950488, 4 * 0x1p-52 * 1.5);
  EXPECT_FALSE(FindRootOf<double>(square, 1.0, 2.0, square(1.0), square(2.0), 2).converged);
  // A looser tolerance, `smallest`, stops sooner and no further than it.
  Found<double> loose = FindRootOf<double>(square, 1.0, 2.0, -1.0, 2.0, 100, 1e-6);
  EXPECT_NEAR(loose.at, 1.4142135623730950488, 2e-6);
  // The golden-section search's interval holds the lowest point and has
  // narrowed by 0.618 a step: 0.618^40 = 4.4e-9 of [0, 1]. (A bowl whose
  // least value is 0, which doubles tell apart near it, unlike 1 + a
  // square.)
  auto bowl = [](double x) { return (x - 0.3) * (x - 0.3); };
  Narrowed<double> low = LowestPointOf<double>(bowl, 0.0, 1.0, 0.6180339887498949, 40);
  EXPECT_LE(low.lo, 0.3);
  EXPECT_GE(low.hi, 0.3);
  EXPECT_NEAR(low.hi - low.lo, 4.4e-9, 0.1e-9);
  EXPECT_NEAR(low.at, 0.3, 4.5e-9);
}

}  // namespace
}  // namespace savings::plan
