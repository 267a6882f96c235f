// The free format, the picture format and their output through PutText.
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <string>

#include "console/number_test_util.h"
#include "console/screen_text.h"
#include "frontends/scripted/scripted_platform.h"

namespace savings {
namespace {

// Compares exact texts in tables of value and expected result, then follows the cursor of a
// console on a scripted platform. V rounds each double to a Single first, so the expected digits
// are those of the stored binary value: 123456789 shows as 123,456,792. ErrorOf gives a raised
// run-time error as text such as "E5", and an empty string when nothing was raised.
Single V(double value) { return RoundToSingle(value); }

TEST(NumberFormatTest, ThreePictures) {
  struct Case {
    double value;
    const char *amount, *whole, *grouped;
  };
  // The overflow limit in the first column: 1234567 needs 7 positions where the field has 3,
  // exactly four more, and stays whole after "%". 99999999 is stored as 100000000, needs 9 and
  // takes the exponent form; two digits stand before the point, so the exponent is 9 - 2 = 7.
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  const Case cases[] = {
      {0, "  0.00000", "   0", "          0"},
      {0.05, "  0.05000", "   0", "          0"},
      {0.4, "  0.40000", "   0", "          0"},
      {0.6, "  0.60000", "   1", "          1"},
      {2.5, "  2.50000", "   3", "          3"},
      {5, "  5.00000", "   5", "          5"},
      {5.5, "  5.50000", "   6", "          6"},
      {7.25, "  7.25000", "   7", "          7"},
      {10.4, " 10.40000", "  10", "         10"},
      {10.5, " 10.50000", "  11", "         11"},
      {12.345678, " 12.34568", "  12", "         12"},
      {123.456789, "123.45679", " 123", "        123"},
      {-0.3, " -0.30000", "  -0", "         -0"},
      {-2.5, " -2.50000", "  -3", "         -3"},
      {1234, "%1234.00000", "1234", "      1,234"},
      {-1234, "%-1234.00000", "%-1234", "     -1,234"},
      {12345, "%12345.00000", "%12345", "     12,345"},
      {1234567, "%1234567.00000", "%1234567", "  1,234,567"},
      {1628894.625, "%1628894.62500", "%1628895", "  1,628,895"},
      {99999999, "% 10.00000E+07", "% 100E+06", "100,000,000"},
      {123456789, "% 12.34568E+07", "% 123E+06", "123,456,792"},
      {1234567890, "% 12.34568E+08", "% 123E+07", "%1,234,567,936"},
      {1e12, "% 10.00000E+11", "% 100E+10", "%999,999,995,904"},
      {1e13, "% 10.00000E+12", "% 100E+11", "% 9999999828E+03"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureText(V(c.value), "###.#####"), c.amount) << c.value;
    EXPECT_EQ(PictureText(V(c.value), "####"), c.whole) << c.value;
    // The trailing comma is an eleventh integer position as well as the request for separators, so
    // nine digits and two commas just fit.
    EXPECT_EQ(PictureText(V(c.value), "##########,"), c.grouped) << c.value;
  }
}

TEST(NumberFormatTest, OtherPictures) {
  struct Case {
    double value;
    const char* picture;
    const char* text;
  };
  // "#" leaves no digit beside the sign position, so the exponent form falls back to one: 123456
  // gives "%1E+05". With "#.##" the two decimals are digits enough, none stands before the point,
  // and the exponent becomes 6. For 1e38 the value's digits run out before the 22 shown, and "0"s
  // fill the rest.
  const Case cases[] = {
      {1234.5, "#,###.##", "1,234.50"},
      {-1234.5, "#,###.##", "%-1,234.50"},
      {12.5, "##.", "13."},
      {0.3, "#", "0"},
      {-0.3, "#", "-"},  // no space to give up for the "0"
      {-0.3, "#.##", "-.30"},
      {5, "#", "5"},
      {12345, "#", "%12345"},
      {123456, "#", "%1E+05"},
      {-12345, "#", "%-1E+04"},
      {-123456789, "####", "%-123E+06"},
      {123456, "#.##", "% .12E+06"},
      {5, "\x81\x8F###\x89\x7E", "\x81\x8F  5\x89\x7E"},  // text around the field stays
      {5, "##,#", "   5"},
      {1e38, "###########.############", "% 9999999680.285692000000E+28"},
      {3.4028235e38, "#####", "% 3403E+35"},
      {1.17549435e-38, "#.######################", "0.0000000000000000000000"},
      {-1.17549435e-38, "##", "-0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureText(V(c.value), c.picture), c.text) << c.value << " " << c.picture;
  }
}

TEST(NumberFormatTest, BadPictures) {
  for (const char* picture : {"", "abc", ".,", "#########################",
                              "############.############", "#.#######################"}) {
    EXPECT_EQ(ErrorOf([&] { PictureText(V(1), picture); }), "E5") << '"' << picture << '"';
  }
  // Exactly 24 positions, the point included, are still accepted.
  EXPECT_EQ(ErrorOf([] { PictureText(V(1), "########################"); }), "");
  EXPECT_EQ(ErrorOf([] { PictureText(V(1), "###########.############"); }), "");
}

TEST(NumberFormatTest, FreeFormat) {
  struct Case {
    Single value;
    const char* text;
  };
  // The scale of the last digit decides between the forms for small values: 0.1234567 ends at the
  // seventh decimal and stays plain, 0.01234567 ends at the eighth and takes an exponent. Zeros
  // left by rounding to seven digits must be dropped first, or 5.5000005 would not show as 5.5.
  const Case cases[] = {
      {V(0), " 0 "},
      {V(5), " 5 "},
      {V(5.5), " 5.5 "},
      {V(7.25), " 7.25 "},
      {V(10), " 10 "},
      {V(100), " 100 "},
      {V(-3), "-3 "},
      {V(-0.5), "-.5 "},
      {V(0.1), " .1 "},
      {V(0.05), " .05 "},
      {V(1) / V(3), " .3333333 "},
      {V(2) / V(3), " .6666667 "},
      {V(1234567), " 1234567 "},
      {V(1234567.5), " 1234568 "},
      {V(9999999), " 9999999 "},
      {V(10000000), " 1E+07 "},
      {V(12345678), " 1.234568E+07 "},
      {V(123456789), " 1.234568E+08 "},
      {V(1e38), " 1E+38 "},
      {V(1e-7), " .0000001 "},
      {V(-1e-7), "-.0000001 "},
      {V(1.5e-7), " 1.5E-07 "},
      {V(0.01234567), " 1.234567E-02 "},
      {V(0.1234567), " .1234567 "},
      {V(5.5000005), " 5.5 "},
      {V(5.500001), " 5.500001 "},
      {V(4.9999952316), " 4.999995 "},
      {V(0.0499999523), " 4.999995E-02 "},
      {(V(1.05) - V(1)) * V(100), " 4.999995 "},
      {V(3.4028235e38), " 3.402823E+38 "},
      {V(-1.17549435e-38), "-1.175494E-38 "},
      {V(1e-5), " .00001 "},
      {V(0.00001234), " 1.234E-05 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FreeFormatText(c.value), c.text) << c.value.value();
}

TEST(NumberFormatTest, PutWritesAtTheCursorWithTheEnding) {
  ScriptedPlatform platform;
  Console console(platform);
  console.MoveCursor(3, 10);
  PutNumber(console, V(-0.5), Ending::kNone);
  PutPicture(console, V(1234567), "##########,", Ending::kNewline);
  // The free format's trailing blank and the field's two leading spaces make the three blanks: 4 +
  // 11 = 15 characters.
  EXPECT_EQ(TextAt(console.text(), 3, 10, 15), "-.5   1,234,567");
  EXPECT_EQ(console.text().cursor_row(), 4);
  EXPECT_EQ(console.text().cursor_column(), 1);
  PutPicture(console, V(5), "####", Ending::kNone);
  EXPECT_EQ(console.text().cursor_column(), 5);
  EXPECT_EQ(ErrorOf([&] { PutPicture(console, V(5), "", Ending::kNone); }), "E5");
}

}  // namespace
}  // namespace savings
