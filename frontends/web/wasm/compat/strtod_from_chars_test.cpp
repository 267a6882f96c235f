// The strtod-made from_chars of the browser build against the native
// library's own from_chars: same value, same end, same error.
#include "strtod_from_chars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace savings {
namespace {

// Each text is parsed by StrtodFromChars and by std::from_chars, and error code, end position and
// resulting bits must agree. The edge test lists range limits, broken exponents, signs, blanks and
// hexadecimal forms; the other test builds long random digit strings with exponents that reach
// past both ends of the range.
void ExpectSameAsLibrary(const std::string& text) {
  // Both start at -1, so a parser that writes to its output on failure is caught.
  double mine = -1, library = -1;
  const char* first = text.data();
  const char* last = first + text.size();
  std::from_chars_result a = StrtodFromChars(first, last, mine);
  std::from_chars_result b = std::from_chars(first, last, library);
  EXPECT_EQ(a.ec, b.ec) << text;
  EXPECT_EQ(a.ptr - first, b.ptr - first) << text;
  // Comparing bytes tells -0 from 0, which == would not.
  EXPECT_EQ(std::memcmp(&mine, &library, sizeof mine), 0)
      << text << ": " << mine << " vs " << library;
}

TEST(StrtodFromCharsTest, AgreesWithTheLibraryOnEdges) {
  // "1e+" must stop after the 1, and "0x10" after its 0. 1e-320 is subnormal but still a value,
  // while 1e-400 is out of range.
  for (const char* text : {"0",
                           "-0",
                           "1",
                           "12e3",
                           "123456789012345678901234567890e-20",
                           "1e308",
                           "1.7976931348623157e308",
                           "1.7976931348623159e308",
                           "2e308",
                           "2.2250738585072014e-308",
                           "1e-320",
                           "5e-324",
                           "1e-400",
                           "0.1",
                           "9007199254740993",
                           "1x",
                           "1e",
                           "1e+",
                           " 1",
                           "+1",
                           "0x10",
                           "-0x1p3",
                           "",
                           "-",
                           ".5",
                           "e5",
                           "inf",
                           "nan"})
    ExpectSameAsLibrary(text);
}

TEST(StrtodFromCharsTest, AgreesWithTheLibraryOnManyDigitStrings) {
  std::mt19937 random(20261220);
  // Up to 40 digits go well past the 17 a double needs, which tests the rounding; 7e-330
  // underflows and 40 digits with e320 can overflow.
  std::uniform_int_distribution<int> length(1, 40), digit(0, 9), scale(-330, 320);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) text.push_back(static_cast<char>('0' + digit(random)));
    text += 'e' + std::to_string(scale(random));
    ExpectSameAsLibrary(text);
  }
}

}  // namespace
}  // namespace savings
