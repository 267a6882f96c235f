// The CP932 mapping of the characters the program's texts rely on, the
// strict UTF-8 decoder, and typed text as Shift-JIS keys.
#include "console/shift_jis.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace savings {
namespace {

TEST(ShiftJisTest, CharactersOfTheProgramTextsHaveTheirCp932Codes) {
  struct Case {
    const char* utf8;
    std::string sjis;
  };
  const Case cases[] = {
      {"A", "A"},         {"･", "\xA5"},       // half-width middle dot
      {"ｷ", "\xB7"},      {"－", "\x81\x7C"},  // full-width hyphen-minus
      {"★", "\x81\x9A"},  {"円", "\x89\x7E"}, {"　", "\x81\x40"},
      {"，", "\x81\x43"}, {"”", "\x81\x68"},  {"１", "\x82\x50"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
  }
}

TEST(ShiftJisTest, LeadBytes) {
  EXPECT_FALSE(IsLeadByte(0x80));
  EXPECT_TRUE(IsLeadByte(0x81));
  EXPECT_TRUE(IsLeadByte(0x9F));
  EXPECT_FALSE(IsLeadByte(0xA0));
  EXPECT_FALSE(IsLeadByte(0xDF));
  EXPECT_TRUE(IsLeadByte(0xE0));
  EXPECT_TRUE(IsLeadByte(0xFC));
  EXPECT_FALSE(IsLeadByte(0xFD));
}

TEST(ShiftJisTest, UnmappedCodesAndCodePoints) {
  EXPECT_FALSE(SjisToUnicode(0x80).has_value());
  EXPECT_FALSE(SjisToUnicode(0x81FF).has_value());
  EXPECT_FALSE(UnicodeToSjis(U'\u00E9').has_value());  // é
  EXPECT_FALSE(UnicodeToSjis(U'\U0001F600').has_value());
  EXPECT_EQ(SjisToUtf8("\x80"), "\uFFFD");
}

// CP932 gives some characters two or three codes (the JIS one, the NEC row
// 13 one, the IBM extension's and its NEC-selected copy): each code reads as
// the character, and the character converts back to one code, the JIS one,
// else NEC row 13's, else the IBM extension's, as Windows converts it.
TEST(ShiftJisTest, DuplicateCodesReadAsOneCharacterThatConvertsToItsCanonicalCode) {
  struct Case {
    char32_t code_point;
    SjisCode canonical;
    std::vector<SjisCode> duplicates;
  };
  const Case cases[] = {
      {U'≒', 0x81E0, {0x8790}},          {U'∵', 0x81E6, {0x879A, 0xFA5B}},
      {U'￢', 0x81CA, {0xEEF9, 0xFA54}}, {U'Ⅰ', 0x8754, {0xFA4A}},
      {U'ⅰ', 0xFA40, {0xEEEF}},          {U'纊', 0xFA5C, {0xED40}},
      {U'髙', 0xFBFC, {0xEEE0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnicodeToSjis(c.code_point), c.canonical) << std::hex << c.canonical;
    EXPECT_EQ(SjisToUnicode(c.canonical), c.code_point) << std::hex << c.canonical;
    for (SjisCode duplicate : c.duplicates) {
      EXPECT_EQ(SjisToUnicode(duplicate), c.code_point) << std::hex << duplicate;
    }
  }
}

TEST(SjisBytesTest, GivesShiftJisBytesOrRefuses) {
  EXPECT_EQ(SjisBytes(U'5'), "5");
  EXPECT_EQ(SjisBytes(U'ｱ'), "\xB1");
  EXPECT_EQ(SjisBytes(U'･'), "\xA5");
  EXPECT_EQ(SjisBytes(U'１'), "\x82\x50");
  EXPECT_EQ(SjisBytes(U'円'), "\x89\x7E");
  EXPECT_EQ(SjisBytes(U'－'), "\x81\x7C");
  EXPECT_EQ(SjisBytes(U'😀'), std::nullopt);
  EXPECT_EQ(SjisBytes(U'é'), std::nullopt);
}

// Well-formed sequences as the Unicode standard's table of them gives the
// ranges (its Table 3-7), the edges of each, and what falls outside: an
// ill-formed start takes the bytes that could have begun a sequence, at
// least one, and reading goes on at the first byte that does not fit.
TEST(Utf8Test, StrictDecodingAtTheEdgesOfTheWellFormedRanges) {
  constexpr std::optional<char32_t> kIllFormed;
  struct Case {
    const char* what;
    std::string_view utf8;
    std::optional<char32_t> code_point;
    std::size_t length;
    bool cut_short;
  };
  const Case cases[] = {
      {"ASCII", "A", U'A', 1, false},
      {"NUL itself", std::string_view("\0", 1), U'\0', 1, false},
      {"first two-byte", "\xC2\x80", 0x80, 2, false},
      {"last two-byte", "\xDF\xBF", 0x7FF, 2, false},
      {"first three-byte", "\xE0\xA0\x80", 0x800, 3, false},
      {"last before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3, false},
      {"first after the surrogates", "\xEE\x80\x80", 0xE000, 3, false},
      {"last three-byte", "\xEF\xBF\xBF", 0xFFFF, 3, false},
      {"first four-byte", "\xF0\x90\x80\x80", 0x10000, 4, false},
      {"last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, false},
      {"overlong NUL", "\xC0\x80", kIllFormed, 1, false},
      {"overlong two-byte", "\xC1\xBF", kIllFormed, 1, false},
      {"overlong three-byte", "\xE0\x9F\xBF", kIllFormed, 1, false},
      {"overlong three-byte NUL", "\xE0\x80\x80", kIllFormed, 1, false},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", kIllFormed, 1, false},
      {"first surrogate", "\xED\xA0\x80", kIllFormed, 1, false},
      {"last surrogate", "\xED\xBF\xBF", kIllFormed, 1, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", kIllFormed, 1, false},
      {"lead F5", "\xF5\x80\x80\x80", kIllFormed, 1, false},
      {"byte FF", "\xFF", kIllFormed, 1, false},
      {"lone continuation", "\x80", kIllFormed, 1, false},
      {"three-byte, third byte ASCII",
       "\xE3\x81"
       "A",
       kIllFormed, 2, false},
      {"four-byte, fourth byte a lead", "\xF0\x9F\x98\xE3", kIllFormed, 3, false},
      {"three-byte cut short", "\xE3\x81", kIllFormed, 2, true},
      {"lead alone", "\xE3", kIllFormed, 1, true},
      {"four-byte cut short", "\xF0\x9F\x98", kIllFormed, 3, true},
      {"surrogate lead alone", "\xED", kIllFormed, 1, true},
  };
  for (const Case& c : cases) {
    Utf8Sequence sequence = NextUtf8(c.utf8);
    EXPECT_EQ(sequence.code_point, c.code_point) << c.what;
    EXPECT_EQ(sequence.length, c.length) << c.what;
    EXPECT_EQ(sequence.cut_short, c.cut_short) << c.what;
  }
}

TEST(Utf8Test, TypedTextAsShiftJisKeysWithTheRefusedCounted) {
  struct Case {
    std::string_view utf8;
    std::string sjis;
    int refused;
  } const cases[] = {
      {"12", "12", 0},
      {"預", "\x97\x61", 0},
      {"ｱ", "\xB1", 0},
      {"５％", "\x82\x54\x81\x93", 0},
      {"😀", "", 1},  // no Shift-JIS form
      {"a😀b", "ab", 1},
      {"\xE9\xA0", "", 1},  // cut short
      // C0 and 80 are each ill-formed: two refusals, and never the key 0x00.
      {"\xC0\x80", "", 2},
      {"1\xC0\x80"
       "2",
       "12", 2},
      {"a\xED\xA0\x80"
       "b",
       "ab", 3},  // a lone surrogate as three bytes
  };
  for (const auto& c : cases) {
    TypedText typed = TypedTextToSjis(c.utf8);
    EXPECT_EQ(typed.sjis, c.sjis) << c.utf8;
    EXPECT_EQ(typed.refused, c.refused) << c.utf8;
  }
}

}  // namespace
}  // namespace savings
