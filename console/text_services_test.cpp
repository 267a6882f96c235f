// CharCode, HexText, LeftBytes and TextEqual.
#include "console/text_services.h"

#include <gtest/gtest.h>

#include <string>

#include "console/parse_number.h"
#include "console/shift_jis.h"
#include "console/testing/number_outcome.h"

namespace savings {
namespace {

TEST(TextServicesTest, CharCode) {
  struct Case {
    std::string text;
    int code;  // when error is ""
    const char* error = "";
  };
  const Case cases[] = {
      {"", 0, "E5"},         {"A", 65},
      {"8", 0x38},           {"\x1B", 27},
      {"\xB1", 0xB1},      // half-width katakana
      {"\x81", 0x81},      // a lead byte alone
      {"\x81\x40", 256},   // row 1, cell 1
      {"\x82\x4F", 459},   // full-width 0: row 3, cell 16
      {"\x81\x80", 319},   // the trail after 7F: row 1, cell 64
      {"\x88\x9F", 1666},  // row 16, cell 1
      {"\xEA\xA4", 8063},  // row 84, cell 6
      {"\x81\x7F", 0, "E5"}, {"\x81\x3F", 0, "E5"},
      {"\x81\xFD", 0, "E5"},
  };
  for (const auto& c : cases) {
    int code = 0;
    EXPECT_EQ(ErrorOf([&] { code = CharCode(c.text); }), c.error) << SjisToUtf8(c.text);
    EXPECT_EQ(code, c.code) << SjisToUtf8(c.text);
  }
  // The "&J" and "&K" forms name the same character numbers.
  EXPECT_EQ(CharCode(Utf8ToSjis("亜")), ParseNumber("&J3021"));
  EXPECT_EQ(CharCode(Utf8ToSjis("熙")), ParseNumber("&K8406"));
}

TEST(TextServicesTest, HexText) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {8, "8"}, {27, "1B"}, {47, "2F"}, {0, "0"}, {0x100, "100"}, {0xFFFFFFFF, "FFFFFFFF"}};
  for (auto [value, text] : cases) EXPECT_EQ(HexText(value), text) << value;
}

TEST(TextServicesTest, LeftBytes) {
  EXPECT_EQ(LeftBytes("7.5", 1), "7");
  EXPECT_EQ(LeftBytes("7.5", 0), "");
  EXPECT_EQ(LeftBytes("7.5", 5), "7.5");
  EXPECT_EQ(LeftBytes("\x82\x54"
                      "5",
                      1),
            "\x82");  // the lead byte alone
  EXPECT_EQ(ErrorOf([] { LeftBytes("7.5", -1); }), "E5");
}

TEST(TextServicesTest, TextEqual) {
  EXPECT_FALSE(TextEqual("31", "31 "));
  EXPECT_TRUE(TextEqual("31", "31"));
  EXPECT_TRUE(TextEqual("", ""));
  EXPECT_FALSE(TextEqual("1B", "1b"));
  EXPECT_FALSE(TextEqual(std::string("a\0b", 3), "a"));
}

}  // namespace
}  // namespace savings
