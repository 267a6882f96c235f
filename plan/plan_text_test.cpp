// The texts a user types for a plan's fields, and the JSON's numbers.
#include "plan/plan_text.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <limits>
#include <nlohmann/json.hpp>

#include "plan/plan_json.h"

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

TEST(PlanText, ReadsPlainDecimalsExactly) {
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
TEST(PlanText, TheDoubleDoubleHoldsTheDecimal) {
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

TEST(PlanText, ReadsPeriodsAndTheDepositsSide) {
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("31,536,000")), 31536000u);
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("12")), 12u);
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("１２")), 12u);
  EXPECT_EQ(std::get<std::uint32_t>(ReadPerYear("４，２９４，９６７，２９５")), 4294967295u);
  for (const char* bad : {"0", "1.5", "-12", "4294967296", "", "x", "1,2", "12,00", "１．５"})
    EXPECT_TRUE(std::holds_alternative<TextRefusal>(ReadPerYear(bad))) << bad;
  EXPECT_EQ(ReadBegin("1"), true);
  EXPECT_EQ(ReadBegin("begin"), true);
  EXPECT_EQ(ReadBegin("false"), false);
  EXPECT_EQ(ReadBegin("ｙｅｓ"), true);
  EXPECT_EQ(ReadBegin("０"), false);
  EXPECT_EQ(ReadBegin("maybe"), std::nullopt);
}

TEST(PlanText, SameConversionsComparesWhatAFormatReads) {
  struct Case {
    const char* english;
    const char* translated;
    bool same;
  };
  const Case cases[] = {
      {"Paid in: %s yen", "払込総額: %s 円", true},
      {"Rate: %s %% a year (effective yearly rate %s %%)", "年利: %s %%（実効年利 %s %%）", true},
      {"No years, so no bars.", "棒はありません。", true},
      {"%s and %s", "%s と %s", true},
      {"Paid in: %s yen", "払込総額: 円", false},        // one argument fewer
      {"Paid in: %s yen", "払込総額: %s %s 円", false},  // one more
      {"Paid in: %s yen", "払込総額: %n 円", false},     // writes through its argument
      {"Paid in: %s yen", "払込総額: %d 円", false},     // another type
      {"Paid in: %s yen", "払込総額: %1$s 円", false},   // positions: not taken
      {"No years, so no bars.", "%s%s%s%s", false},      // a text that is no format
      {"Rate: %s %% a year", "年利: %s %%", true},
      // A % that begins no conversion reads no argument.
      {"such as 0.5 or 2%", "例: 0.5、2%）", true},
      {"Rate: %s %% a year", "年利: %s %", true},
      {"such as 0.5 or 2%", "例: 0.5、2%s）", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameConversions(c.english, c.translated), c.same) << c.translated;
}

TEST(PlanText, ShortestTextReadsBack) {
  for (double value : {0.1, 1e300, 5.9764390081083915, -331667.0066907769, 3.0})
    EXPECT_EQ(std::stod(ShortestText(value)), value);
  // Reading back alone would accept 0.10000000000000001 as well; this checks that the text is the
  // short one.
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(FieldOfName("per_year"), Field::kPerYear);
  EXPECT_EQ(FieldOfName("rates"), std::nullopt);
}

TEST(PlanJson, ValueReadsBackAndFailuresHaveTheirMessage) {
  // Deposits of 1000 · 12 · 30 = 360,000 yen must grow to 1,000,000, which takes a positive rate,
  // and only one such rate exists.
  Plan plan;
  plan.deposit = 1000;
  plan.years = 30;
  plan.per_year = 12;
  plan.final_amount = 1000000;
  Solution solution = Solve(plan, Field::kRate);
  auto json = nlohmann::json::parse(PlanJson(plan, Field::kRate, solution));
  EXPECT_EQ(json["solve"], "rate");
  EXPECT_FALSE(json["inputs"].contains("rate"));
  EXPECT_EQ(json["inputs"]["per_year"], 12);
  EXPECT_EQ(json["result"]["value"].get<double>(), solution.value);
  EXPECT_EQ(json["result"]["all"].size(), 1u);
  // With nothing paid in, the balance is 0 at every rate and cannot reach 1,000,000, which forces
  // the failure form.
  plan.deposit = 0;
  plan.principal = 0;
  auto failed = nlohmann::json::parse(PlanJson(plan, Field::kRate, Solve(plan, Field::kRate)));
  EXPECT_EQ(failed["error"], "no_rate");
  EXPECT_EQ(failed["message"], "No rate gives this final amount.");
  EXPECT_FALSE(failed.contains("result"));
}

// 1 % a period, 100,000 periods a year: (1.01)^100000 = e^995.0, beyond
// the largest double (e^709.78), for 0.01 years (1,000 periods), whose
// balance 1.01^1000 = 20,959.16 is a double.
TEST(PlanJson, AFigureBeyondTheDoublesIsNullWithItsReason) {
  Plan plan{.principal = 1, .rate = 100000, .years = 0.01, .per_year = 100000};
  std::string text = PlanJson(plan, Field::kFinal, Solve(plan, Field::kFinal));
  auto json = nlohmann::ordered_json::parse(text);
  EXPECT_EQ(json["result"]["effective_rate"], nullptr);
  // The reasons last.
  EXPECT_EQ(json["result"].back(),
            nlohmann::ordered_json({{"effective_rate", "more than the largest double"}}))
      << text;
  const auto& result = json["result"];
  EXPECT_NEAR(result["value"].get<double>(), 20959.155637813, 1e-6);
  for (const char* name : {"value", "paid_in", "interest", "periods", "period_rate"})
    EXPECT_TRUE(result[name].is_number()) << name;
  // With every figure a double, no reasons.
  plan.years = 0.001;
  plan.per_year = 1000;
  json = nlohmann::ordered_json::parse(PlanJson(plan, Field::kFinal, Solve(plan, Field::kFinal)));
  EXPECT_FALSE(json["result"].contains("null_reasons"));
}

}  // namespace
}  // namespace savings::plan
