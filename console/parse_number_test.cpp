// ParseNumber: the decimal form, its exponent letters and type marks, the
// "&" forms, full-width characters and the limits, with their errors.
#include "console/parse_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "console/shift_jis.h"
#include "console/testing/number_outcome.h"

namespace savings {
namespace {

// Tables of typed texts are run through ParseNumber, and ExpectParses checks every row for its
// error and its exact double, without a tolerance. A row without an error text expects the call to
// return normally. Most tables hold Shift-JIS bytes directly, while the full-width one is written
// in UTF-8 and converted first. Results that a table cannot express, such as the sign of a zero or
// the bits of a stored Single, are checked outside the tables.
struct Case {
  std::string text;  // Shift-JIS
  double value;      // when error is ""
  const char* error = "";
};

// When ParseNumber throws, the assignment inside the lambda does not happen and value stays 0, so
// a row that expects an error must also list 0.
void ExpectParses(const Case& c) {
  double value = 0;
  EXPECT_EQ(ErrorOf([&] { value = ParseNumber(c.text); }), c.error) << SjisToUtf8(c.text);
  EXPECT_EQ(value, c.value) << SjisToUtf8(c.text);
}

TEST(ParseNumberTest, DecimalForm) {
  const Case cases[] = {
      {"  12.75", 12.75}, {"1 2 3", 123},
      {"- 5", -5},        {"5abc", 5},
      {"12ab34", 12},     {"1,234", 1},
      {"1e3", 1000},      {"1E3", 1000},
      {"1d3", 1000},      {"1e- 3", 0.001},
      {"+-5", 0},         {"1.2.3", 1.2},
      {"5E", 0},          {"5E+", 0},
      {"5D-x", 0},        {"", 0},
      {" \t\n ", 0},      {"-", 0},
      {".", 0},           {"abc", 0},
      {".5", 0.5},        {"-.25", -0.25},
      {"+7", 7},          {"007", 7},
      {"0.001", 0.001},   {"E5", 0},
      {"\t\n1\r2", 12},   {"1.5E+2", 150},
      {"0.1", 0.1},       {"1.2e-3x", 1.2e-3},
  };
  for (const auto& c : cases) ExpectParses(c);
}

// A full-width comma ends the number but is not turned into ",", and a full-width percent sign
// does act as the type mark, hence error 13 for a value with a point.
TEST(ParseNumberTest, FullWidthCharacters) {
  const Case cases[] = {
      {"１，２３４", 1},      {"１２．５", 12.5}, {"－３", -3},   {"　１２", 12},
      {"１Ｅ３", 1000},       {"５”", 5},         {"１　２", 12}, {"ｅ", 0},
      {"５．５％", 0, "E13"}, {"＆Ｈ１０", 16},   {"１ａ", 1},
  };
  // Each row is copied because the table is const and its text has to be replaced by Shift-JIS
  // before parsing.
  for (Case c : cases) {
    c.text = Utf8ToSjis(c.text);
    ExpectParses(c);
  }
}

// A mark counts only where the number stopped: blanks are skipped to reach it in "5 %", but "5x%"
// stops at the x and the mark is not seen. The limits are uneven, as -2147483648 fits "&" and
// 2147483648 does not.
TEST(ParseNumberTest, TypeMarks) {
  const Case cases[] = {
      {"5%", 5},
      {"5 %", 5},
      {"5.5%", 0, "E13"},
      {"5.0%", 0, "E13"},
      {"5.%", 0, "E13"},
      {"5E0%", 0, "E13"},
      {"5E%", 0, "E13"},  // the letter belongs to the number, which reads as 0
      {"32768%", 0, "E13"},
      {"32767%", 32767},
      {"-32768%", -32768},
      {"-32769%", 0, "E13"},
      {"%", 0},
      {"2147483647&", 2147483647},
      {"2147483648&", 0, "E13"},
      {"+2147483648&", 0, "E13"},
      {"-2147483648&", -2147483648.0},
      {"-2147483649&", 0, "E13"},
      {"5.5&", 0, "E13"},
      {"1E400%", 0, "E13"},  // the mark is judged before the value overflows
      {"1.8E308&", 0, "E13"},
      {"0E401%", 0, "E13"},
      {"5!", 5},
      {"5.5#", 5.5},
      {"1E3!", 1000},
      {"5,%", 5},  // the comma ends the number before the mark
      {"5x%", 5},
  };
  for (const auto& c : cases) ExpectParses(c);
}

// "1E309" has magnitude 310, which passes the first check in DecimalValue, so from_chars has to
// report the overflow. "1E-400" has magnitude -399 and returns 0 before any conversion. Very long
// exponents are held at 100000 while they are read, so the int cannot overflow.
TEST(ParseNumberTest, Range) {
  const Case cases[] = {
      {"0E401", 0, "E6"},
      {"000.000E401", 0, "E6"},
      {"0E400", 0},
      {"0E-999", 0},
      {"1E309", 0, "E6"},
      {"1.8E308", 0, "E6"},
      {"-1.8E308", 0, "E6"},
      {"1.7976931348623157E308", DBL_MAX},
      {"1E99999999999999999999", 0, "E6"},
      {"1E-99999999999999999999", 0},
      {"1E-308", 0},  // below the smallest normal double
      {"2.3E-308", 2.3e-308},
      {"1E-400", 0},
      {"0.000000000000000000000000000000000000000000000000001E360", 0, "E6"},
  };
  for (const auto& c : cases) ExpectParses(c);
  // EXPECT_EQ treats -0 and +0 as equal, so the sign bit needs its own check.
  for (const char* underflow : {"-1E-400", "- 2.E-401", "-1E-308"}) {
    EXPECT_FALSE(std::signbit(ParseNumber(underflow))) << underflow;  // +0, never -0
  }
}

// 3.5E38 fits a double, so here RoundToSingle raises error 6, not ParseNumber. The smallest normal
// Single is kept and a value just below it is stored as 0. 123456789 becomes 123456792, the
// nearest Single.
TEST(ParseNumberTest, StoredAsSingle) {
  EXPECT_EQ(RoundToSingle(ParseNumber("3.4028235E38")).bits(), 0x7F7FFFFFu);
  EXPECT_EQ(ErrorOf([] { RoundToSingle(ParseNumber("3.5E38")); }), "E6");
  EXPECT_EQ(RoundToSingle(ParseNumber("1.17549435E-38")).bits(), 0x00800000u);
  EXPECT_EQ(RoundToSingle(ParseNumber("1.1754943E-38")).bits(), 0u);
  EXPECT_EQ(RoundToSingle(ParseNumber("123456789")).bits(), 0x4CEB79A3u);
}

// Values up to FFFF are read as signed 16-bit numbers, so "&HFFFF" is -1 while "&H10000" is 65536.
// "&J3021" is row 16, cell 1, which gives 256 + 94 * 15 + 0 = 1666, the same as "&K1601".
TEST(ParseNumberTest, AmpersandForms) {
  const Case cases[] = {
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&H7FFF", 32767},
      {"&H10000", 65536},
      {"&hffffffff", 4294967295.0},
      {"&H100000000", 0},
      {"&H000000001", 1},
      {"&H", 0},
      {"&H1G", 1},
      {"&O17", 15},
      {"&17", 15},
      {"&O37777777777", 4294967295.0},
      {"&O40000000000", 0},
      {"&8", 0},
      {"& H10", 0},
      {"  &H10", 16},
      {"\t\n&H10", 16},
      {"\r&H10", 0},  // a carriage return does not lead in: the decimal form ends at "&"
      {"&H1 0", 1},
      {"&J2121", 256},
      {"&J3021", 1666},
      {"&J7E7E", 9091},
      {"&J30211", 1666},
      {"&J2120", 0, "E2"},
      {"&J7F21", 0, "E2"},
      {"&J212", 0, "E2"},
      {"&J", 0, "E2"},
      {"&K0101", 256},
      {"&K1601", 1666},
      {"&K9494", 9091},
      {"&K0001", 0, "E2"},
      {"&K9501", 0, "E2"},
      {"&K0195", 0, "E2"},
      {"&K160", 0, "E2"},
      {"&H10%", 16},
      {"&HFFFF%", -1},
      {"&H10000%", 0, "E13"},
      {"&HFFFF&", -1},
      {"&HFFFFFFFF&", 0, "E13"},
      {"&H10 !", 16},
  };
  for (const auto& c : cases) ExpectParses(c);
}

// The row with a NUL passes its length of 3, since a string built from the literal alone would end
// before the NUL.
TEST(ParseNumberTest, BytesThatAreNotCharacters) {
  const Case cases[] = {
      {"5\x81", 5},  // a lead byte without its trail
      {"5\x81\x20"
       "7",
       5},                      // a lead byte with an invalid trail
      {"\x81\x40\x82\x54", 5},  // full-width space, full-width 5
      {std::string("5\0"
                   "7",
                   3),
       5},
      {"\xB1"
       "5",
       0},  // half-width katakana first
      {"\xFF\xFE", 0},
  };
  for (const auto& c : cases) ExpectParses(c);
}

// Blanks and leading zeros count towards the 255. In the first text "2" is the 255th character and
// "3" is not read.
TEST(ParseNumberTest, TheDecimalFormHoldsAtMost255Characters) {
  ExpectParses({"1" + std::string(253, ' ') + "23", 12});
  ExpectParses({std::string(254, '0') + "5", 5});
  ExpectParses({"5.5" + std::string(251, ' ') + "%", 0, "E13"});  // "%" is the 255th
  // Here "%" is the 256th character, so it is not seen and 5.5 raises no error.
  ExpectParses({"5.5" + std::string(252, ' ') + "%", 5.5});
  const double nines = ParseNumber(std::string(255, '9'));
  EXPECT_EQ(nines, 1e255);
}

}  // namespace
}  // namespace savings
