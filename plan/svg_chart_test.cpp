// The chart's picture, read back as text: its bars and their heights for
// plans worked by hand, its words escaped, and the whole a well-formed XML
// document by xmllint's reading.
#include "plan/svg_chart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "plan/plan_write.h"

namespace savings::plan {
namespace {

const char* English(const char* english) { return english; }

// The value of attribute `name` of every <rect> of class `kind`, in order.
std::vector<std::string> RectAttributes(const std::string& svg, const std::string& kind,
                                        const std::string& name) {
  std::vector<std::string> values;
  std::regex rect("<rect class=\"" + kind + "\"[^>]*>");
  std::regex attribute(" " + name + "=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
       ++it) {
    std::smatch value;
    std::string tag = it->str();
    if (std::regex_search(tag, value, attribute)) values.push_back(value[1]);
  }
  return values;
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

struct ChartCase {
  const char* name;
  Plan plan;
  // Worked by hand from the plot's frame: the value axis runs from y 198
  // (its lowest tick) to y 30 (its highest) over 168 units; bars stand in
  // equal slots over x 74 to 350, eight tenths of a slot wide.
  std::vector<std::string> paid_y, paid_height, interest_y, interest_height, x;
};

const ChartCase kCharts[] = {
    // 1,000 at 10 % for 3 years: 1,100, 1,210, 1,331. Ticks every 500 up to
    // 1,500, so 1,000 is at 198 - 112 = 86; 1,331 at 198 - 149.072.
    {"growth",
     {.principal = 1000, .rate = 10, .years = 3},
     {"86", "86", "86"},
     {"112", "112", "112"},
     {"74.8", "62.48", "48.93"},
     {"11.2", "23.52", "37.07"},
     {"83.2", "175.2", "267.2"}},
    // 100 withdrawn a year with nothing there and no interest: the balance
    // goes below zero, ticks every 50 from -200 to 0, zero at the top.
    {"withdrawals",
     {.deposit = -100, .rate = 0, .years = 2},
     {"30", "30"},
     {"84", "168"},
     {"114", "198"},
     {"0", "0"},
     {"87.8", "225.8"}},
    // Two and a half years: the last bar is the half year, 1,000 a year
    // paid in at the end of each year, no interest; 2,500 paid by the end.
    // Ticks every 1,000 up to 3,000: 56 units a thousand.
    {"half a year at the end",
     {.deposit = 1000, .rate = 0, .years = 2.5L},
     {"142", "86", "58"},
     {"56", "112", "140"},
     {"142", "86", "58"},
     {"0", "0", "0"},
     {"83.2", "175.2", "267.2"}},
};

TEST(ChartSvg, BarsOfHandWorkedPlans) {
  for (const ChartCase& c : kCharts) {
    std::string svg = ChartSvg(c.plan, English);
    EXPECT_EQ(Count(svg, "<g class=\"bar\">"), c.x.size()) << c.name;
    EXPECT_EQ(RectAttributes(svg, "paid", "y"), c.paid_y) << c.name;
    EXPECT_EQ(RectAttributes(svg, "paid", "height"), c.paid_height) << c.name;
    EXPECT_EQ(RectAttributes(svg, "interest", "y"), c.interest_y) << c.name;
    EXPECT_EQ(RectAttributes(svg, "interest", "height"), c.interest_height) << c.name;
    EXPECT_EQ(RectAttributes(svg, "paid", "x"), c.x) << c.name;
  }
}

TEST(ChartSvg, AxesAreLabelledInYenAndYears) {
  std::string svg = ChartSvg({.principal = 1000, .rate = 10, .years = 3}, English);
  for (const char* label : {">0<", ">500<", ">1,000<", ">1,500<", ">1<", ">2<", ">3<", ">Years<",
                            ">Yen<", ">Paid in<", ">Interest<"})
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  EXPECT_NE(svg.find("<title id=\"plan-chart-title\">Balance at the end of each year</title>"),
            std::string::npos);
  EXPECT_NE(svg.find("<desc id=\"plan-chart-desc\">After 3 years: 1,331 yen, of which 1,000 yen "
                     "paid in and 331 yen interest.</desc>"),
            std::string::npos);
  // No inline style for a page whose policy forbids it.
  EXPECT_EQ(svg.find("style"), std::string::npos);
  // Thirty years label every fifth.
  std::string long_plan = ChartSvg({.principal = 1, .rate = 1, .years = 30}, English);
  EXPECT_EQ(Count(long_plan, "<g class=\"bar\">"), 30u);
  EXPECT_NE(long_plan.find(">25<"), std::string::npos);
  EXPECT_EQ(long_plan.find(">24<"), std::string::npos);
}

const char* Hostile(const char* english) {
  std::string_view text = english;
  if (text == "Paid in") return "<paid> & \"in\"";
  if (text == "Balance at the end of each year") return "</title><script>x</script>";
  if (text.find("%s") != std::string_view::npos) return "'%s' & %s & %s & %s";
  return english;
}

TEST(ChartSvg, WordsAreEscaped) {
  std::string svg = ChartSvg({.principal = 1000, .rate = 10, .years = 3}, Hostile);
  EXPECT_NE(svg.find("&lt;paid&gt; &amp; &quot;in&quot;"), std::string::npos);
  EXPECT_NE(svg.find("&lt;/title&gt;&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(svg.find("&apos;3&apos; &amp; 1,331 &amp; 1,000 &amp; 331"), std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
}

// xmllint reads the picture from its standard input; its exit status says
// whether it is well-formed.
int XmllintStatus(const std::string& svg) {
  std::FILE* lint = popen("xmllint --noout - 2>/dev/null", "w");
  if (lint == nullptr) return -1;
  std::fputs(svg.c_str(), lint);
  return pclose(lint);
}

TEST(ChartSvg, IsWellFormedXml) {
  ASSERT_EQ(std::system("command -v xmllint >/dev/null"), 0) << "xmllint (libxml2-utils) is needed";
  // The check itself rejects a broken document.
  ASSERT_NE(XmllintStatus("<svg><g></svg>"), 0);
  const Plan plans[] = {
      {.principal = 1000, .rate = 10, .years = 3},
      {.principal = 1000, .rate = 10, .years = 0},
      {.principal = -5e6L, .deposit = 30000, .rate = 2, .years = 40, .per_year = 12}};
  for (const Plan& plan : plans) EXPECT_EQ(XmllintStatus(ChartSvg(plan, English)), 0);
  EXPECT_EQ(XmllintStatus(ChartSvg(plans[0], Hostile)), 0);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every number in an attribute, as written.
std::vector<double> AttributeNumbers(const std::string& svg) {
  std::vector<double> numbers;
  std::regex number(" (?:x|y|x1|x2|y1|y2|width|height)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), number); it != std::sregex_iterator();
       ++it)
    numbers.push_back(std::stod((*it)[1]));
  return numbers;
}

// Rows whose figures no double holds (as a table beyond the doubles has
// them), and rows spanning nearly all of them: each year's figures are
// drawn or its slot left empty, every coordinate stays in the picture, and
// no "nan" or "inf" is written.
TEST(ChartSvg, FiguresBeyondTheDoublesLeaveTheirSlotEmpty) {
  struct Case {
    const char* name;
    std::vector<YearRow> rows;
    std::vector<std::string> paid_y, paid_height, interest_y, interest_height;
    std::string desc;  // a part of the description
  };
  const Case cases[] = {
      // One drawable year: ticks every 50 from 0 to 100, so 100 at the top.
      {"infinite and NaN years",
       {{1, 100, 0, 100}, {2, 0, kInf, kInf}, {3, 0, kNaN, kNaN}, {4, -kInf, 0, -kInf}},
       {"30"},
       {"168"},
       {"30"},
       {"0"},
       "<desc id=\"plan-chart-desc\">After 4 years: less than -1.797693135e+308 yen, of which less "
       "than -1.797693135e+308 "
       "yen paid in and beyond the range of a double yen interest. A year whose figures no "
       "double holds has no bar."},
      // From -1.6e308 to 1.5e308: steps of 1e308 would round the ends out
      // beyond the doubles, so the ends are the figures; zero is 0.8/1.55 of
      // the 168 units up, at 111.29.
      {"nearly the whole range",
       {{1, 1.5e308, 0, 1.5e308}, {2, -1.5e308, -1.6e308, -1.6e308}},
       {"30", "111.29"},
       {"81.29", "0"},
       {"30", "111.29"},
       {"0", "86.71"},
       ", of which 0 yen paid in and -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string svg = ChartSvg(c.rows, English);
    EXPECT_EQ(RectAttributes(svg, "paid", "y"), c.paid_y);
    EXPECT_EQ(RectAttributes(svg, "paid", "height"), c.paid_height);
    EXPECT_EQ(RectAttributes(svg, "interest", "y"), c.interest_y);
    EXPECT_EQ(RectAttributes(svg, "interest", "height"), c.interest_height);
    EXPECT_NE(svg.find(c.desc), std::string::npos) << svg;
    for (double number : AttributeNumbers(svg)) {
      EXPECT_GE(number, 0);
      EXPECT_LE(number, 360);
    }
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    EXPECT_EQ(XmllintStatus(svg), 0);
  }
}

TEST(YenText, RoundsToTheYenWithCommas) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},           {999, "999"}, {1000, "1,000"}, {-1234567.6, "-1,234,568"},
      {2.5, "2"},         {3.5, "4"},   {-0.4, "0"},     {1e15, "1,000,000,000,000,000"},
      {123456, "123,456"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(YenText(amount), text) << amount;
}

TEST(YenWords, SayWhereNoDoubleHoldsTheFigure) {
  const std::pair<double, const char*> cases[] = {{1234.5, "1,234"},
                                                  {kInf, "more than 1.797693135e+308"},
                                                  {-kInf, "less than -1.797693135e+308"},
                                                  {kNaN, "beyond the range of a double"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(YenWords(amount, English), text) << amount;
  EXPECT_EQ(TenDigitWords(12.682503013197, English), "12.68250301");
  EXPECT_EQ(TenDigitWords(kInf, English), "more than 1.797693135e+308");
}

}  // namespace
}  // namespace savings::plan
