// A catalogue's format checked against the English one, and the shortest
// digits that read back.
#include "plan/plan_write.h"

#include <gtest/gtest.h>

#include <string>

namespace savings::plan {
namespace {

TEST(PlanWrite, SameConversionsComparesWhatAFormatReads) {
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

TEST(PlanWrite, ShortestTextReadsBack) {
  for (double value : {0.1, 1e300, 5.9764390081083915, -331667.0066907769, 3.0})
    EXPECT_EQ(std::stod(ShortestText(value)), value);
  EXPECT_EQ(ShortestText(0.1), "0.1");
}

}  // namespace
}  // namespace savings::plan
