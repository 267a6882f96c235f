// The locale rule: which codeset names mean Shift-JIS, and that reading the
// locale's codeset leaves the C library's LC_CTYPE as it was found ("C").
#include "console/locale_encoding.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace savings {
namespace {

TEST(LocaleEncodingTest, ShiftJisOnlyForItsOwnNames) {
  struct Case {
    const char* codeset;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"SHIFT_JIS", TextEncoding::kShiftJis},
      {"SHIFT-JIS", TextEncoding::kShiftJis},
      {"SJIS", TextEncoding::kShiftJis},
      {"CP932", TextEncoding::kShiftJis},
      {"WINDOWS-31J", TextEncoding::kShiftJis},
      {"MS_KANJI", TextEncoding::kShiftJis},
      {"UTF-8", TextEncoding::kUtf8},
      {"EUC-JP", TextEncoding::kUtf8},
      {"ISO-8859-1", TextEncoding::kUtf8},
      {"ANSI_X3.4-1968", TextEncoding::kUtf8},
      {"shift_jis", TextEncoding::kUtf8},  // nl_langinfo names codesets in capitals
      {"", TextEncoding::kUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeset);
    EXPECT_EQ(EncodingOfCodeset(c.codeset), c.encoding);
  }
}

TEST(LocaleEncodingTest, TheEnvironmentsLocaleIsReadAndCIsPutBack) {
  ASSERT_EQ(setenv("LC_ALL", "C.UTF-8", 1), 0);
  EXPECT_EQ(LocaleCodeset(), "UTF-8");
  EXPECT_EQ(LocaleEncoding(), TextEncoding::kUtf8);
  EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), "C");
  ASSERT_EQ(setenv("LC_ALL", "C", 1), 0);
  EXPECT_EQ(LocaleCodeset(), "ANSI_X3.4-1968");
  EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), "C");
}

}  // namespace
}  // namespace savings
