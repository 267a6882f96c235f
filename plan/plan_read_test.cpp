// The texts a user types for a plan's fields, read to the double nearest
// them (Boost's decimal arithmetic the judge), and the fields' names.
#include "plan/plan_read.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace savings::plan {
namespace {

struct TextCase {
  const char* text;
  Field field;
  double value;  // NAN: refused: the double nearest the text
};

const TextCase kTexts[] = {
    {"1000000", Field::kPrincipal, 1000000},
    {"1,000,000", Field::kPrincipal, 1000000},
    {"100000円", Field::kDeposit, 100000},
    {" -2,500.5 ", Field::kDeposit, -2500.5},
    {"+7", Field::kFinal, 7},
    {"0.5", Field::kRate, 0.5},
    {".5", Field::kRate, 0.5},
    {"5%", Field::kRate, 5},
    {"20.315", Field::kTax, 20.315},
    {"10.24", Field::kYears, 10.24},
    {"0.1", Field::kRate, 0.1},
    {"0.000000000000000000000000001", Field::kRate, 1e-27},
    {"12345678901234567890123", Field::kFinal, 12345678901234567890123.0},
    // Twenty digits and more: the compiler's reading of the same literal
    // is the nearest double.
    {"1234567890.1234567891", Field::kFinal, 1234567890.1234567891},
    {"12,345,678,901,234,567,890,123", Field::kFinal, 12345678901234567890123.0},
    {"-0.000012345678901234567890123", Field::kRate, -0.000012345678901234567890123},
    {"1234567890123456789012000", Field::kPrincipal, 1234567890123456789012000.0},
    {"99999999999999999999", Field::kDeposit, 99999999999999999999.0},
    // Full width, as an input method types it.
    {"３００００", Field::kDeposit, 30000},
    {"０．３％", Field::kRate, 0.3},
    {"0.3％", Field::kRate, 0.3},
    {"－１，０００", Field::kDeposit, -1000},
    {"\xE2\x88\x92"
     "2.5",
     Field::kRate, -2.5},  // U+2212 MINUS SIGN
    {"＋５", Field::kFinal, 5},
    {"\xE3\x80\x80１０．５\xE3\x80\x80", Field::kYears, 10.5},  // ideographic spaces
    {"３００，０００円", Field::kPrincipal, 300000},
    {"１ｅ６", Field::kPrincipal, NAN},
    {"３０％", Field::kPrincipal, NAN},
    {"１０年", Field::kYears, NAN},
    {"1,0000", Field::kPrincipal, NAN},
    {"1,000,00", Field::kPrincipal, NAN},
    {",100", Field::kPrincipal, NAN},
    {"10,00,000", Field::kPrincipal, NAN},
    {"1,0,000", Field::kPrincipal, NAN},
    {"1000,000", Field::kPrincipal, NAN},
    {"1,,000", Field::kPrincipal, NAN},
    {"1,000,", Field::kPrincipal, NAN},
    {"1,000.000,5", Field::kPrincipal, NAN},
    {"1.000,5", Field::kPrincipal, NAN},
    {"-,100", Field::kDeposit, NAN},
    {"1e6", Field::kPrincipal, NAN},
    {"5E-1", Field::kRate, NAN},
    {"5%", Field::kPrincipal, NAN},
    {"100円", Field::kRate, NAN},
    {"10年", Field::kYears, NAN},
    {"", Field::kRate, NAN},
    {"-", Field::kRate, NAN},
    {".", Field::kRate, NAN},
    {"1.2.3", Field::kRate, NAN},
    {"abc", Field::kYears, NAN},
};

TEST(PlanRead, ReadsPlainDecimalsExactly) {
  for (const TextCase& c : kTexts) {
    auto read = ReadExactNumber(c.text, c.field);
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::holds_alternative<TextRefusal>(read)) << c.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<ExactNumber>(read)) << c.text;
      // The literal is the double nearest the text, as hi is.
      EXPECT_EQ(std::get<ExactNumber>(read).value.hi, c.value) << c.text;
    }
  }
}

// hi + lo against the text in 50 decimal digits (Boost): the pair holds a
// decimal of up to 19 digits to within 2^-104 (5e-32) of itself, hi alone
// to within half a unit of a double's last place (2^-53, 1.1e-16).
TEST(PlanRead, TheDoubleDoubleHoldsTheDecimal) {
  using Decimal = boost::multiprecision::cpp_dec_float_50;
  for (const char* text :
       {"0.1", "1000000.01", "20.315", "123456789.987654321", "0.000001", "-2500.33",
        "98765432109876543210000000", "0.0000000000000000000000000000000000000012345",
        "9999999999999999999", "8765432109876543210.5"}) {
    auto read = ReadExactNumber(text, Field::kFinal);
    ASSERT_TRUE(std::holds_alternative<ExactNumber>(read)) << text;
    ExactNumber number = std::get<ExactNumber>(read);
    Decimal exact(text);
    Decimal pair = Decimal(number.value.hi) + Decimal(number.value.lo);
    Decimal alone = Decimal(number.value.hi);
    EXPECT_LE(abs(pair - exact), abs(exact) * Decimal("5e-32")) << text;
    EXPECT_LE(abs(alone - exact), abs(exact) * Decimal("1.12e-16")) << text;
  }
}

// The decimal carried beside the double-double is the text itself, up to
// 38 significant digits (Boost's 50-digit decimals the judge); beyond them
// it is not known.
TEST(PlanRead, CarriesTheTextExactly) {
  using Decimal = boost::multiprecision::cpp_dec_float_50;
  for (const char* text :
       {"0.1", "1,000,000", "-2500.330", "20.315", "0", "0.000001", "12345678901234567890123",
        "98765432109876543210000000", "1234567890123456789.0123456789012345678"}) {
    auto read = ReadExactNumber(text, Field::kFinal);
    ASSERT_TRUE(std::holds_alternative<ExactNumber>(read)) << text;
    ExactDecimal decimal = std::get<ExactNumber>(read).decimal;
    ASSERT_TRUE(decimal.known) << text;
    Decimal value =
        Decimal(decimal.high) * pow(Decimal(10), decimal.low_digits) + Decimal(decimal.low);
    value *= pow(Decimal(10), decimal.exponent);
    if (decimal.negative) value = -value;
    std::string plain(text);
    std::erase(plain, ',');
    EXPECT_EQ(value, Decimal(plain)) << text;
  }
  auto long_text = ReadExactNumber("1.000000000000000000000000000000000000001", Field::kFinal);
  ASSERT_TRUE(std::holds_alternative<ExactNumber>(long_text));
  EXPECT_FALSE(std::get<ExactNumber>(long_text).decimal.known);
}

// Digits, a sign and a point alone, the text of nearly every cell, are
// read in one pass; with a blank around them the reading of every form
// takes them, and the two give the same bits and the same decimal carried
// beside them: random decimals of 1 to 22
// significant digits with zeros before, between and after them, and the
// edges of the one pass (19 and 20 digits, powers of ten at 10^±44 and
// beyond, zeros, signs).
TEST(PlanRead, PlainDigitsReadAsEveryFormIs) {
  auto same = [](const std::string& text) {
    auto plain = ReadExactNumber(text, Field::kFinal);
    auto blanked = ReadExactNumber(" " + text + "\t", Field::kFinal);
    ASSERT_EQ(plain.index(), blanked.index()) << text;
    if (const auto* number = std::get_if<ExactNumber>(&plain)) {
      DoubleDouble a = number->value, b = std::get<ExactNumber>(blanked).value;
      EXPECT_TRUE(std::memcmp(&a, &b, sizeof a) == 0)
          << text << ": " << a.hi << " + " << a.lo << " against " << b.hi << " + " << b.lo;
      ExactDecimal x = number->decimal, y = std::get<ExactNumber>(blanked).decimal;
      EXPECT_TRUE(x.high == y.high && x.low == y.low && x.exponent == y.exponent &&
                  x.low_digits == y.low_digits && x.negative == y.negative && x.known == y.known)
          << text << ": " << x.high << "·10^" << x.exponent << " against " << y.high << "·10^"
          << y.exponent;
    }
  };
  std::mt19937_64 random(1225);
  for (int t = 0; t < 100000; ++t) {
    std::string text = t % 7 == 0 ? "-" : t % 11 == 0 ? "+" : "";
    text.append(random() % 3, '0');
    int digits = 1 + static_cast<int>(random() % 22);
    for (int d = 0; d < digits; ++d)
      text += random() % 4 == 0 ? '0' : static_cast<char>('1' + random() % 9);
    text.append(random() % 30, '0');
    if (random() % 3 != 0) text.insert(random() % (text.size() + 1), ".");
    if (text == "." || text == "-." || text == "+.") continue;
    same(text);
  }
  for (const char* text : {"0",
                           "-0",
                           "+0",
                           "0.000",
                           "-0.0",
                           ".0",
                           "0.",
                           "5.",
                           ".5",
                           "1",
                           "9999999999999999999",
                           "18446744073709551615",
                           "18446744073709551616",
                           "99999999999999999999",
                           "1234567890123456789.5",
                           "0.1234567890123456789",
                           "0.00000000000000000000000000000000000000000001",
                           "0.000000000000000000000000000000000000000000001",
                           "100000000000000000000000000000000000000000000",
                           "1000000000000000000000000000000000000000000000",
                           "9007199254740993",
                           "1.",
                           "1..2",
                           "-",
                           "+",
                           ".",
                           "",
                           "--1",
                           "1-",
                           "+-1",
                           "0x10",
                           "1e5"})
    same(text);
}

TEST(PlanRead, ReadsPeriodsAndTheDepositsSide) {
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("31,536,000")), 31536000u);
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("12")), 12u);
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("１２")), 12u);
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("４，２９４，９６７，２９５")), 4294967295u);
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("012")), 12u);
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("999999999")), 999999999u);
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("4294967295")), 4294967295u);
  for (const char* bad : {"0", "000", "1.5", "-12", "4294967296", "", "x", "1,2", "12,00", "１．５",
                          "12 x", "99999999999"})
    EXPECT_TRUE(std::holds_alternative<TextRefusal>(ReadPerYear(bad))) << bad;
  EXPECT_EQ(ReadBegin("1"), true);
  EXPECT_EQ(ReadBegin("begin"), true);
  EXPECT_EQ(ReadBegin("false"), false);
  EXPECT_EQ(ReadBegin("ｙｅｓ"), true);
  EXPECT_EQ(ReadBegin("０"), false);
  EXPECT_EQ(ReadBegin("maybe"), std::nullopt);
}

TEST(PlanRead, FieldsByName) {
  EXPECT_EQ(FieldOfName("per_year"), Field::kPerYear);
  EXPECT_EQ(FieldOfName("rates"), std::nullopt);
}

// The five quantities that can be solved for, and nothing else: per_year and
// tax are fields, but no unknown.
TEST(PlanRead, WhatCanBeSolvedFor) {
  EXPECT_EQ(UnknownOfName("final"), Unknown::kFinal);
  EXPECT_EQ(UnknownOfName("principal"), Unknown::kPrincipal);
  EXPECT_EQ(UnknownOfName("deposit"), Unknown::kDeposit);
  EXPECT_EQ(UnknownOfName("rate"), Unknown::kRate);
  EXPECT_EQ(UnknownOfName("years"), Unknown::kYears);
  EXPECT_EQ(UnknownOfName("per_year"), std::nullopt);
  EXPECT_EQ(UnknownOfName("tax"), std::nullopt);
  EXPECT_EQ(UnknownOfName("Final"), std::nullopt);
  EXPECT_EQ(UnknownOf(Field::kTax), std::nullopt);
  EXPECT_EQ(UnknownOf(Field::kDeposit), Unknown::kDeposit);
  EXPECT_EQ(FieldOf(Unknown::kYears), Field::kYears);
  EXPECT_STREQ(FieldName(Unknown::kRate), "rate");
}

}  // namespace
}  // namespace savings::plan
