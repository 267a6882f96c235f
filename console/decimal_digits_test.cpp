// DecimalDigits against a slow form written here (the exact expansion by
// repeated doubling or halving of a decimal digit string), and RoundDigits.
#include "console/decimal_digits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace savings {
namespace {

// |v| as decimal digits (most significant first) with `point` digits before
// the decimal point; leading and trailing zeros allowed.
struct Expansion {
  std::vector<int> digits;
  int point;
};

// Works out significand * 2^exponent without rounding, one pass over the digits for each power of
// two. For 5 and -2, the digits go from 5 to 25 to 125 while point stays 1, which is 1.25.
Expansion ExactExpansion(std::uint32_t significand, int exponent) {
  Expansion x{{}, 0};
  for (char c : std::to_string(significand)) x.digits.push_back(c - '0');
  x.point = static_cast<int>(x.digits.size());
  for (; exponent > 0; --exponent) {  // double
    int carry = 0;
    // Doubling runs from the last digit because the carry moves left. It is at most 1, since 9 * 2
    // + 1 is 19.
    for (auto it = x.digits.rbegin(); it != x.digits.rend(); ++it) {
      const int d = *it * 2 + carry;
      *it = d % 10;
      carry = d / 10;
    }
    // A carry out of the front adds a digit before the decimal point, so point moves with it.
    if (carry != 0) {
      x.digits.insert(x.digits.begin(), carry);
      ++x.point;
    }
  }
  for (; exponent < 0; ++exponent) {  // halve
    int remainder = 0;
    // Halving runs from the first digit, and an odd digit hands its remainder of 1 to the next as
    // ten.
    for (int& d : x.digits) {
      const int current = remainder * 10 + d;
      d = current / 2;
      remainder = current % 2;
    }
    // A remainder after the last digit is worth one half of its place, which is a 5 in the next
    // place. It joins at the end, so point stays.
    if (remainder != 0) x.digits.push_back(5);
  }
  return x;
}

// The digits of a Single, rounded half up to 16 significant digits.
Digits SlowDecimalDigits(Single v) {
  const std::uint32_t bits = v.bits();
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  // A biased exponent of 0 counts as zero with a blank sign whatever the sign bit, as in
  // DecimalDigits. It also keeps the zero-stripping loop below from running on a zero value.
  if (biased == 0) return {' ', "0", 0};
  Expansion x = ExactExpansion((bits & 0x7FFFFF) | 0x800000, biased - 150);
  // Halving leaves zeros in front, and they must not count among the 16 digits. The implied
  // leading bit makes the significand nonzero, so the loop meets a digit that stops it.
  while (x.digits.front() == 0) {
    x.digits.erase(x.digits.begin());
    --x.point;
  }
  const std::size_t kept = std::min<std::size_t>(16, x.digits.size());
  // The 17th digit has to be read before resize drops it.
  const bool up = x.digits.size() > 16 && x.digits[16] >= 5;
  x.digits.resize(kept);
  // The kept digits are read as a whole number, so 125 with point 1 gets scale -2.
  int scale = x.point - static_cast<int>(kept);
  if (up) {
    std::size_t i = kept;
    while (i > 0 && x.digits[i - 1] == 9) x.digits[--i] = 0;
    // Every kept digit was a 9, so the value rounds to 10^point: a single 1 with point as its
    // scale.
    if (i == 0) {
      x.digits.assign(1, 1);
      scale = x.point;
    } else {
      ++x.digits[i - 1];
    }
  }
  // Each zero taken off the end moves into the scale. The size check keeps at least one digit.
  while (x.digits.size() > 1 && x.digits.back() == 0) {
    x.digits.pop_back();
    ++scale;
  }
  std::string text;
  for (int d : x.digits) text += static_cast<char>('0' + d);
  return {(bits >> 31) != 0 ? '-' : ' ', text, scale};
}

// Joins the three fields into one text, such as "-25e-1", so that a failed comparison prints both
// results readably. A positive value keeps its leading blank.
std::string Show(const Digits& d) {
  return std::string(1, d.sign) + d.digits + "e" + std::to_string(d.scale);
}

void ExpectSameAsSlow(std::uint32_t bits) {
  const Single v = Single::FromBits(bits);
  EXPECT_EQ(Show(DecimalDigits(v)), Show(SlowDecimalDigits(v))) << std::hex << bits;
}

TEST(DecimalDigitsTest, Examples) {
  struct Case {
    std::uint32_t bits;
    Digits digits;
  };
  // In the notes the bar stands after the 16th digit. A 5 to its right lifts 288 to 289 for the
  // largest Single and 287 to 288 for the smallest.
  const Case cases[] = {
      {0x00000000, {' ', "0", 0}},
      {0x3DCCCCCD, {' ', "1000000014901161", -16}},  // 0.1
      {0xC0200000, {'-', "25", -1}},                 // -2.5
      {0x4CEB79A3, {' ', "123456792", 0}},           // 123456789
      {0x7F7FFFFF, {' ', "3402823466385289", 23}},   // ...288|598
      {0x00800000, {' ', "1175494350822288", -53}},  // ...287|507
      {0x3F800000, {' ', "1", 0}},
      {0x49742400, {' ', "1", 6}},  // 10^6
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(DecimalDigits(Single::FromBits(c.bits))), Show(c.digits)) << std::hex << c.bits;
  }
}

TEST(DecimalDigitsTest, RandomSinglesMatchTheSlowForm) {
  // The fixed seed gives the same bit patterns on every run, so a failure can be repeated.
  std::mt19937 random(20240611);
  int compared = 0;
  while (compared < 4000) {
    const auto bits = static_cast<std::uint32_t>(random());
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    if (biased == 0 || biased == 0xFF) continue;  // no subnormal, infinity or NaN
    ExpectSameAsSlow(bits);
    ++compared;
  }
}

TEST(DecimalDigitsTest, BoundariesMatchTheSlowForm) {
  // Besides the ends of the range, the list holds 0x4B7FFFFF, which is 2^24 - 1 with exponent 0,
  // and 0x4B800000, which is 2^24 with exponent 1.
  std::vector<std::uint32_t> cases = {0x00800000, 0x00800001, 0x00FFFFFF, 0x7F7FFFFF,
                                      0x7F7FFFFE, 0x3F800000, 0x3F7FFFFF, 0xFF7FFFFF,
                                      0x80800000, 0x4B7FFFFF, 0x4B800000, 0x4B800001};
  // 10^-37 and 10^38 are the outermost whole powers of ten that are normal Singles, so bits - 1
  // and bits + 1 stay valid too.
  for (int i = -37; i <= 38; ++i) {  // powers of ten and their neighbours
    const std::uint32_t bits = RoundToSingle(std::pow(10.0, i)).bits();
    for (std::uint32_t b : {bits - 1, bits, bits + 1}) cases.push_back(b);
  }
  for (std::uint32_t b : cases) ExpectSameAsSlow(b);
}

// Odd significands times 2^-14 have exact expansions that end in 5; those of
// 17 digits are exact halves at the 16th digit, which round up.
TEST(DecimalDigitsTest, HalvesRoundUp) {
  int halves = 0;
  // The step is even, so the significand stays odd and no halving of it comes out whole.
  for (std::uint32_t significand = 0x800001; significand < 0x1000000; significand += 2 * 997) {
    // The biased exponent 136 gives 136 - 150 = -14, hence 14 decimals. Values below 1000 have
    // three digits before the point, 17 in all, and their final 5 is the digit that decides the
    // rounding.
    const std::uint32_t bits = (136u << 23) | (significand & 0x7FFFFF);  // [512, 1024)
    ExpectSameAsSlow(bits);
    const auto digits = ExactExpansion(significand, -14).digits;
    // The expansion can start with zeros left by halving, so the digits are counted from the first
    // nonzero one.
    const auto first = std::find_if(digits.begin(), digits.end(), [](int d) { return d != 0; });
    if (digits.end() - first == 17) ++halves;
  }
  // Makes sure that the sample really contains exact halves; without them the comparison would not
  // test the tie.
  EXPECT_GT(halves, 100);
}

TEST(RoundDigitsTest, Table) {
  struct Case {
    const char* digits;
    int scale, m;
    const char* rounded;
    int rounded_scale;
  };
  // 995 with scale -3 and m = 2 is cut to 99 and scale -2; the carry then gives 1 and scale 0.
  // With m = 0 no digit is kept, so 5 becomes 1 with scale 1, while 4 becomes 0 and keeps the
  // raised scale. 1200 is short enough for m = 4, yet its zeros still move into the scale.
  const Case cases[] = {
      {"125", 0, 2, "13", 1},
      {"124", 0, 2, "12", 1},
      {"995", -3, 2, "1", 0},
      {"12", 5, 7, "12", 5},
      {"5", 0, 0, "1", 1},
      {"4", 0, 0, "0", 1},
      {"1200", 0, 4, "12", 2},
      {"1000000014901161", -16, 7, "1", -1},
      {"0", 0, 3, "0", 0},
      {"9999999974752427", -23, 7, "1", -7},
      {"1628894625", -3, 7, "1628895", 0},
  };
  for (const auto& c : cases) {
    std::string digits = c.digits;
    int scale = c.scale;
    RoundDigits(digits, scale, c.m);
    EXPECT_EQ(digits, c.rounded) << c.digits << " m=" << c.m;
    EXPECT_EQ(scale, c.rounded_scale) << c.digits << " m=" << c.m;
  }
}

}  // namespace
}  // namespace savings
