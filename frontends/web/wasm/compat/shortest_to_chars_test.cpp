// The printf-made shortest to_chars of the browser build against the native
// library's own: the same text for edges and for many values of every size.
#include "shortest_to_chars.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <limits>
#include <random>

namespace savings {
namespace {

// Each value is written twice, by ShortestToChars and by std::to_chars, and the two results must
// match, so the tests need no table of expected texts. One test takes chosen edges and a buffer
// that is too short, the other random bit patterns and random decimals.
void ExpectSameAsLibrary(double value) {
  char mine[64], library[64];
  std::to_chars_result a = ShortestToChars(mine, mine + sizeof mine, value);
  std::to_chars_result b = std::to_chars(library, library + sizeof library, value);
  ASSERT_EQ(a.ec, std::errc{});
  ASSERT_EQ(b.ec, std::errc{});
  // to_chars writes no terminating NUL, so each text ends at the returned ptr.
  EXPECT_EQ(std::string(mine, a.ptr), std::string(library, b.ptr));
}

TEST(ShortestToCharsTest, AgreesWithTheLibraryOnEdges) {
  // 0.001 ties with 1e-03 at five characters and stays fixed; 0.0001 needs six against five and
  // becomes 1e-04.
  for (double value : {0.0,
                       -0.0,
                       1.0,
                       -1.0,
                       0.1,
                       0.0001,
                       0.001,
                       1e21,
                       1e22,
                       123456789.0,
                       1e15,
                       1e16,
                       1e17,
                       12345678901234567890.0,
                       5e-324,
                       DBL_MIN,
                       DBL_MAX,
                       9007199254740993.0,
                       1331.0000000000002,
                       331667.0066907769,
                       2.5e-5,
                       1.5e300,
                       100.0,
                       1e6,
                       std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()})
    ExpectSameAsLibrary(value);
  // 1234 needs four characters, one more than fits.
  char small[3];
  EXPECT_EQ(ShortestToChars(small, small + sizeof small, 1234.0).ec, std::errc::value_too_large);
}

TEST(ShortestToCharsTest, AgreesWithTheLibraryOnManyValues) {
  std::mt19937_64 random(20261221);
  std::uniform_int_distribution<std::uint64_t> bits;
  std::uniform_int_distribution<int> digits(1, 17), scale(-30, 30);
  for (int i = 0; i < 50000; ++i) {
    // Any bit pattern, and decimals of few digits, the common kind.
    std::uint64_t pattern = bits(random);
    double value;
    std::memcpy(&value, &pattern, sizeof value);
    // Infinities and NaNs, about one pattern in 2048, are skipped.
    if (std::isfinite(value)) ExpectSameAsLibrary(value);
    // The top 53 bits make a fraction in [0, 1), which is cut to a whole number of at most the
    // drawn digits and then scaled: 0.25 with 3 digits gives 250, and scale -2 makes that about
    // 2.5.
    double decimal = std::floor(std::ldexp(static_cast<double>(bits(random) >> 11), -53) *
                                std::pow(10.0, digits(random))) *
                     std::pow(10.0, scale(random));
    ExpectSameAsLibrary(decimal);
  }
}

}  // namespace
}  // namespace savings
