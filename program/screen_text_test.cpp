// The screen as text: rows of the text layer, trailing blanks trimmed, the
// graphics left out.
#include "console/screen_text.h"

#include <gtest/gtest.h>

#include "program/testing/program_session.h"

namespace savings {
namespace {

TEST(ScreenTextTest, TwentyFiveRowsTrimmedWithoutLineArt) {
  // The annual years screen after its three entries, as in the README.
  ProgramSession session(
      "14"
      "1000\r"
      "5\r"
      "2000\r");
  session.Run();
  std::string text = ScreenText(session.console.text());
  std::vector<std::string> rows;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find('\n', start);
    rows.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "");  // the frame is graphics, not text
  EXPECT_EQ(rows[5], std::string(19, ' ') + "元金はいくらですか........          1,000  円");
  EXPECT_EQ(rows[16], std::string(29, ' ') + "14  年かかります");
  EXPECT_EQ(rows[24], "");
}

}  // namespace
}  // namespace savings
