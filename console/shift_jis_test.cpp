// The CP932 mapping of the characters the program's texts rely on.
#include "console/shift_jis.h"

#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
}  // namespace savings
