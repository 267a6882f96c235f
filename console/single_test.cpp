// The Single arithmetic: rounding, flush to +0, the errors, the exponent-gap
// rule, RoundToSingle, NaturalLog and every case of Power.
#include "console/single.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "console/testing/number_outcome.h"

namespace savings {
namespace {

// Checks the Single arithmetic through tables of operands and expected outcomes. Results are
// mostly compared as text, either the bits in hex or an error number, so one table can mix values
// and errors. Comparing bits also tells -0 from +0, which operator== on Single treats as equal.
// Operands come either from exact bit patterns or from doubles rounded by RoundToSingle, and each
// operation runs inside a callable so that the error it raises becomes its outcome.
Single B(std::uint32_t bits) { return Single::FromBits(bits); }
// Rounds through the function under test, so V(1.05) is 3F866666, as the RoundToSingle cases
// confirm. Operands at the edge of the range are mostly given by their bits instead.
Single V(double value) { return RoundToSingle(value); }

using Operation = std::function<Single(Single, Single)>;
// Wrapping the operators as values lets a table row choose its own, with one loop running them
// all.
const Operation kAdd = [](Single a, Single b) { return a + b; };
const Operation kSubtract = [](Single a, Single b) { return a - b; };
const Operation kMultiply = [](Single a, Single b) { return a * b; };
const Operation kDivide = [](Single a, Single b) { return a / b; };

// The operands are computed while the table is being built, outside Outcome, so they must be
// values that V accepts without an error.
struct ArithmeticCase {
  const char* name;
  Operation operation;
  Single a, b;
  const char* outcome;  // the bits in hex, or "E" and the error number
};

// The 8 and 3*2^-23 rows pin the exponent-gap rule. The exponents are 3 and -22, a gap of 25, so 8
// comes back unchanged, although rounding the exact difference would give 40FFFFFF. With 2^-21 the
// gap is 24, the subtraction is carried out, and 40FFFFFF is the right answer.
TEST(SingleTest, Arithmetic) {
  const ArithmeticCase cases[] = {
      {"1.05 - 1 is exact", kSubtract, V(1.05), V(1), "3D4CCCC0"},
      {"(1.05 - 1) * 100", kMultiply, B(0x3D4CCCC0), V(100), "409FFFF6"},
      {"1 + -1 is +0", kAdd, V(1), V(-1), "00000000"},
      {"2 - 2 is +0", kSubtract, V(2), V(2), "00000000"},
      {"1 / 3 to nearest", kDivide, V(1), V(3), "3EAAAAAB"},
      {"1 + 2^-24 ties to even", kAdd, V(1), B(0x33800000), "3F800000"},
      {"1 + 3*2^-24 ties to even", kAdd, B(0x3F800001), B(0x33800000), "3F800002"},
      {"0 / 5 is +0", kDivide, V(0), V(5), "00000000"},
      {"0 / -5 is +0", kDivide, V(0), V(-5), "00000000"},
      {"0 / 0", kDivide, V(0), V(0), "E11"},
      {"5 / 0", kDivide, V(5), V(0), "E11"},
      {"3E38 * 10", kMultiply, V(3e38), V(10), "E6"},
      {"max + max", kAdd, B(0x7F7FFFFF), B(0x7F7FFFFF), "E6"},
      {"max + half an ulp rounds to 2^128", kAdd, B(0x7F7FFFFF), B(0x73000000), "E6"},
      {"-max - max", kSubtract, B(0xFF7FFFFF), B(0x7F7FFFFF), "E6"},
      {"max / 0.5", kDivide, B(0x7F7FFFFF), V(0.5), "E6"},
      {"1E-30 * 1E-20 is +0", kMultiply, V(1e-30), V(1e-20), "00000000"},
      {"-1E-30 * 1E-20 is +0", kMultiply, V(-1e-30), V(1e-20), "00000000"},
      {"2^-126 / 2 is +0", kDivide, B(0x00800000), V(2), "00000000"},
      {"2^-125 - 1.5*2^-126 is +0", kSubtract, B(0x01000000), B(0x00C00000), "00000000"},
      // 2^-126 - 2^-150 has 24 bits: below 2^-126, so +0 (a subnormal
      // rounding would have given 2^-126).
      {"(1-2^-24) * 2^-126 is +0", kMultiply, B(0x3F7FFFFF), B(0x00800000), "00000000"},
      {"2^-126 * 1", kMultiply, B(0x00800000), V(1), "00800000"},
      {"8 - 3*2^-23 keeps 8", kSubtract, V(8), B(0x34C00000), "41000000"},
      {"3*2^-23 - 8 gives -8", kSubtract, B(0x34C00000), V(8), "C1000000"},
      {"8 + -3*2^-23 keeps 8", kAdd, V(8), B(0xB4C00000), "41000000"},
      {"-3*2^-23 + 8 keeps 8", kAdd, B(0xB4C00000), V(8), "41000000"},
      {"gap of 24 rounds normally", kSubtract, V(8), B(0x35000000), "40FFFFFF"},
      {"max + 1 keeps max", kAdd, B(0x7F7FFFFF), V(1), "7F7FFFFF"},
      {"x + 0", kAdd, V(2.5), V(0), "40200000"},
      {"0 + x", kAdd, V(-2.5), V(0), "C0200000"},
      {"0 - x", kSubtract, V(0), V(2.5), "C0200000"},
      {"0 - 0 is +0", kSubtract, V(0), V(0), "00000000"},
  };
  for (const auto& c : cases) {
    // The operator runs only when Outcome calls the lambda, which is what lets a row expect E6 or
    // E11.
    EXPECT_EQ(Outcome([&] { return c.operation(c.a, c.b); }), c.outcome) << c.name;
  }
}

// The pairs close to 2^-126 sit on either side of the rounding threshold, 2^-151 below it, or
// about 3.5e-46. 1.17549435e-38 is some 8e-48 short of 2^-126 and rounds up to it; 1.1754943e-38
// is some 5.1e-46 short and becomes +0.
TEST(SingleTest, RoundToSingle) {
  struct Case {
    double value;
    const char* outcome;
  };
  const Case cases[] = {
      {3.4028235e38, "7F7FFFFF"},
      {0x1.fffffefffffffp127, "7F7FFFFF"},  // just under the tie with 2^128
      {0x1.ffffffp127, "E6"},               // the tie goes to 2^128
      {-0x1.ffffffp127, "E6"},
      {3.5e38, "E6"},
      {1e300, "E6"},
      {1.17549435e-38, "00800000"},
      {1.1754943e-38, "00000000"},
      {0x1p-126 - 0x1p-151, "00800000"},  // the tie goes to 2^-126
      {0x1.fffffefffffffp-127, "00000000"},
      {-0x1p-126, "80800000"},
      {-1e-40, "00000000"},
      {-0.0, "00000000"},
      {1 + 0x1p-24, "3F800000"},
      {1 + 0x1.8p-23, "3F800002"},
      {1.05, "3F866666"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Outcome([&] { return RoundToSingle(c.value); }), c.outcome) << c.value;
  }
}

// Exact bits are expected, with no tolerance, because the logarithm is rounded to a Single just
// once. Zero and negative arguments both raise error 5.
TEST(SingleTest, NaturalLog) {
  EXPECT_EQ(NaturalLog(V(1)).bits(), 0u);
  EXPECT_EQ(NaturalLog(V(10)).bits(), 0x40135D8Eu);
  EXPECT_EQ(NaturalLog(V(2)).bits(), 0x3F317218u);
  EXPECT_EQ(ErrorOf([] { NaturalLog(V(0)); }), "E5");
  EXPECT_EQ(ErrorOf([] { NaturalLog(V(-1)); }), "E5");
}

// The rows depend on the order in which Power tests its cases. 0^0 is 1 because a zero exponent is
// tested before a zero base. Whole exponents 1 to 8 multiply, so -2^3 keeps its sign by itself,
// whereas -2^11 takes the general path on 2 and is negated because 11 is odd.
TEST(SingleTest, Power) {
  struct Case {
    const char* name;
    Single x, y;
    const char* outcome;
  };
  // The t rows straddle the limits of GeneralPower. 2^-126 is itself a Single, but -126 ln 2 is
  // about -87.336545, below the limit of -87.336533, so the outcome is +0. The huge t rows exceed
  // float range and rely on the clamp to 1e30 before the conversion.
  const Case cases[] = {
      {"0^0", V(0), V(0), "3F800000"},
      {"-3^0", V(-3), V(0), "3F800000"},
      {"0^2", V(0), V(2), "00000000"},
      {"0^0.5", V(0), V(0.5), "00000000"},
      {"0^-1", V(0), V(-1), "E5"},
      {"-2^3", V(-2), V(3), "C1000000"},
      {"-2^11", V(-2), V(11), "C5000000"},
      {"-2^-2", V(-2), V(-2), "3E800000"},
      {"-2^0.5", V(-2), V(0.5), "E5"},
      {"-2^2^24", V(-2), V(16777216), "E5"},
      {"2^-1 by division", V(2), V(-1), "3F000000"},
      {"0.5^-1", V(0.5), V(-1), "40000000"},
      {"10^40", V(10), V(40), "E6"},
      {"10^-50", V(10), V(-50), "00000000"},
      {"1^1E30", V(1), V(1e30), "3F800000"},
      {"x^1 is x", B(0x3F8041BC), V(1), "3F8041BC"},
      // x * (x * x), rounded twice; the cube rounded once is 3F80C599.
      {"x^3 rounded twice", B(0x3F8041BC), V(3), "3F80C59A"},
      {"3^9", V(3), V(9), "4699C600"},
      {"2^0.5", V(2), V(0.5), "3FB504F3"},
      {"max^2 overflows", B(0x7F7FFFFF), V(2), "E6"},
      // y ln 2 rounds to 42B17217: above the limit 42B17216, though it is
      // the Single nearest to 88.72283.
      {"t at 42B17217", V(2), B(0x42FFFFFF), "E6"},
      {"t at 42B17216", V(2), B(0x42FFFFFD), "7F7FFEF6"},
      {"t at C2AEAC4F", V(2), B(0xC2FBFFFF), "00000000"},
      {"t at C2AEAC4E", V(2), B(0xC2FBFFFE), "00800059"},
      {"2^-126 falls below the limit", V(2), V(-126), "00000000"},
      {"huge t below", V(10), B(0xFF7FFFFF), "00000000"},
      {"huge t above", V(10), B(0x7F7FFFFF), "E6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Outcome([&] { return Power(c.x, c.y); }), c.outcome) << c.name;
  }
}

}  // namespace
}  // namespace savings
