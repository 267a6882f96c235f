// EntryOfValue: which texts an entry field takes, the value shown and stored
// (the rate in percent against the rate as a fraction), and the errors of
// the conversion. Expected bits are those of the nearest binary32.
// EntryOfLine: which rule refuses a whole typed line, in their order.
#include "calc/entry_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "console/shift_jis.h"
#include "console/testing/number_outcome.h"

namespace savings {
namespace {

using enum FieldKind;

struct Accepted {
  std::string text;  // Shift-JIS
  FieldKind kind;
  std::uint32_t shown_bits;
  std::uint32_t stored_bits;
};

TEST(EntryOfValueTest, AcceptedTextsGiveTheShownAndTheStoredValue) {
  const Accepted cases[] = {
      {"1000", kPrincipal, 0x447A0000, 0x447A0000},
      {"8000", kFinalAmount, 0x45FA0000, 0x45FA0000},
      {"3", kYears, 0x40400000, 0x40400000},
      {"7.25abc", kYears, 0x40E80000, 0x40E80000},  // the numeric beginning
      {"1500yen", kPrincipal, 0x44BB8000, 0x44BB8000},
      {"1 0", kRate, 0x41200000, 0x3DCCCCCD},     // blanks inside a number are ignored; 0.1
      {"100", kRate, 0x42C80000, 0x3F800000},     // 100 % is 1
      {"5", kRate, 0x40A00000, 0x3D4CCCCD},       // 0.05
      {"5%", kRate, 0x40A00000, 0x3D4CCCCD},      // a whole number satisfies the mark
      {"3.3", kRate, 0x40533333, 0x3D072B02},     // 3.3 rounded first, then divided
      {"1E-50", kYears, 0x00000000, 0x00000000},  // too small for a Single: +0
      {"3.4028235E38", kFinalAmount, 0x7F7FFFFF, 0x7F7FFFFF},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.text);
    std::variant<Entry, EntryRefusal> taken = EntryOfValue(c.text, c.kind);
    ASSERT_TRUE(std::holds_alternative<Entry>(taken));
    EXPECT_EQ(std::get<Entry>(taken).shown.bits(), c.shown_bits);
    EXPECT_EQ(std::get<Entry>(taken).stored.bits(), c.stored_bits);
  }
}

TEST(EntryOfValueTest, OnlyADigitOneToNineInFirstPlaceIsTaken) {
  const std::string refused[] = {
      "",      "0", "0.5", ".5", "-3", "+5", Utf8ToSjis("５"), " 5", "a1", "&H10",
      "0E999",  // refused before any conversion, so no overflow is raised
  };
  for (const std::string& text : refused) {
    for (FieldKind kind : {kPrincipal, kRate, kYears, kFinalAmount}) {
      std::variant<Entry, EntryRefusal> taken = EntryOfValue(text, kind);
      ASSERT_TRUE(std::holds_alternative<EntryRefusal>(taken)) << SjisToUtf8(text);
      EXPECT_EQ(std::get<EntryRefusal>(taken), EntryRefusal::kNotDigitOneToNine);
    }
  }
}

TEST(EntryOfValueTest, ConversionErrorsAreRaisedAsTheConversionRaisesThem) {
  struct Raised {
    std::string text;
    const char* error;
  };
  const Raised cases[] = {
      // A percent sign after a number that is not a whole number in -32768
      // to 32767: a rate typed as 5.5 followed by a percent sign.
      {Utf8ToSjis("5.5％"), "E13"},
      {"5.5%", "E13"},
      {"32768%", "E13"},
      {"3.5E38", "E6"},  // beyond the largest Single when stored
      {"1E400", "E6"},   // beyond the largest double
  };
  for (const Raised& c : cases) {
    EXPECT_EQ(ErrorOf([&] { EntryOfValue(c.text, kRate); }), c.error) << SjisToUtf8(c.text);
    EXPECT_EQ(ErrorOf([&] { EntryOfValue(c.text, kPrincipal); }), c.error) << SjisToUtf8(c.text);
  }
}

TEST(EntryOfValueTest, TheExactValueIsTheParsedOneTheRateAFraction) {
  struct Case {
    const char* text;
    FieldKind kind;
    double exact;
  };
  const Case cases[] = {
      {"3.3", kRate, 0.033},
      {"1E-1", kRate, 0.001},
      {"1.1", kYears, 1.1},  // not the Single nearest 1.1
      {"16777217", kPrincipal, 16777217},
  };
  for (const Case& c : cases) {
    std::variant<Entry, EntryRefusal> taken = EntryOfValue(c.text, c.kind);
    ASSERT_TRUE(std::holds_alternative<Entry>(taken)) << c.text;
    EXPECT_DOUBLE_EQ(std::get<Entry>(taken).exact, c.exact) << c.text;
  }
}

TEST(EntryOfLineTest, EachRuleInItsTurn) {
  struct Case {
    std::string line;
    std::optional<EntryRefusal> refusal;  // none: taken
    std::string value;                    // taken, or refused by the 1-9 rule
  };
  const Case cases[] = {
      {"1000", {}, "1000"},
      {"  1000  ", {}, "1000"},
      {"\"1,000\"", {}, "1,000"},  // the quoted form keeps its comma; 1,000 reads as 1
      {"1,000", EntryRefusal::kMoreThanOneValue, ""},
      {"\"1\"2", EntryRefusal::kMoreThanOneValue, ""},
      {",", EntryRefusal::kMoreThanOneValue, ""},  // more than one value beats the 1-9 rule
      {"0,5", EntryRefusal::kMoreThanOneValue, ""},
      {"0.5", EntryRefusal::kNotDigitOneToNine, "0.5"},
      {" \"-5\" ", EntryRefusal::kNotDigitOneToNine, "-5"},
      {"", EntryRefusal::kNotDigitOneToNine, ""},
      {"   ", EntryRefusal::kNotDigitOneToNine, ""},
      {"9" + std::string(254, ' '), {}, "9"},
      {"9" + std::string(255, ' '), EntryRefusal::kTooLong, ""},
      {std::string(256, ','), EntryRefusal::kTooLong, ""},  // the capacity comes first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 20));
    std::variant<TypedEntry, LineRefusal> taken = EntryOfLine(c.line, kPrincipal);
    if (c.refusal) {
      ASSERT_TRUE(std::holds_alternative<LineRefusal>(taken));
      EXPECT_EQ(std::get<LineRefusal>(taken).rule, *c.refusal);
      EXPECT_EQ(std::get<LineRefusal>(taken).value_text, c.value);
    } else {
      ASSERT_TRUE(std::holds_alternative<TypedEntry>(taken));
      EXPECT_EQ(std::get<TypedEntry>(taken).value_text, c.value);
    }
  }
}

TEST(EntryOfLineTest, TheEntryIsTakenFromTheValue) {
  std::variant<TypedEntry, LineRefusal> taken = EntryOfLine(" 5 ", kRate);
  ASSERT_TRUE(std::holds_alternative<TypedEntry>(taken));
  EXPECT_EQ(std::get<TypedEntry>(taken).entry.shown.bits(), 0x40A00000u);
  EXPECT_EQ(std::get<TypedEntry>(taken).entry.stored.bits(), 0x3D4CCCCDu);
  EXPECT_EQ(ErrorOf([] { EntryOfLine("5.5%", kRate); }), "E13");
}

}  // namespace
}  // namespace savings
