// The page's planner replies, read as the page reads them: plans worked by
// hand, a refused text in the command line's words, a field still empty,
// the command line to copy, and the words in Japanese from a catalogue.
#include "frontends/web/planner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frontends/web/planner_messages.h"

namespace savings {
namespace {

using nlohmann::json;

json Ask(const json& request) { return json::parse(PlannerReply(request.dump())); }

json Request(const char* solve, json fields, bool begin = false, const char* language = "en") {
  return {{"solve", solve}, {"fields", fields}, {"begin", begin}, {"language", language}};
}

TEST(Planner, AnswersWithTheValueTheTableAndTheCommand) {
  // 1,000 at 10 % for 3 years: 1,100, 1,210, 1,331.
  json reply = Ask(Request("final", {{"principal", "1,000"},
                                     {"rate", "10"},
                                     {"years", "3"},
                                     {"deposit", ""},
                                     {"tax", ""},
                                     {"per_year", "1"}}));
  ASSERT_EQ(reply["status"], "answer") << reply;
  EXPECT_EQ(reply["value"], "1331.0");
  EXPECT_EQ(reply["lines"][0], "Final amount: 1,331 yen");
  EXPECT_EQ(reply["table"]["head"], json({"Year", "Paid in", "Interest", "Balance"}));
  EXPECT_EQ(reply["table"]["rows"], json({{"1", "1,000", "100", "1,100"},
                                          {"2", "0", "110", "1,210"},
                                          {"3", "0", "121", "1,331"}}));
  EXPECT_EQ(reply["csv"],
            "year,paid_in,interest,balance\n1,1000,100,1100\n2,0,110,1210\n3,0,121,1331\n");
  EXPECT_EQ(reply["command"], "savings plan final --principal 1,000 --rate 10 --years 3");
  EXPECT_NE(reply["svg"].get<std::string>().find("<g class=\"bar\">"), std::string::npos);
  EXPECT_EQ(json::parse(reply["json"].get<std::string>())["result"]["value"], 1331.0);
}

TEST(Planner, EveryRateOfATwoRootPlan) {
  // 100 paid in, 210 taken out at the end of each of two years, 320 owed
  // at the end: with x = 1+i, 100x^2 - 210(x + 1) = -320, which holds at
  // x = 1 and x = 1.1, so 0 % and 10 %.
  json reply = Ask(Request(
      "rate", {{"principal", "100"}, {"deposit", "-210"}, {"years", "2"}, {"final", "-320"}}));
  ASSERT_EQ(reply["status"], "answer") << reply;
  ASSERT_EQ(reply["all"].size(), 2u) << reply;
  EXPECT_NEAR(std::stod(reply["all"][0].get<std::string>()), 0, 1e-9);
  EXPECT_NEAR(std::stod(reply["all"][1].get<std::string>()), 10, 1e-9);
}

TEST(Planner, RefusesInTheCommandLinesWordsAndWaitsForMissingFields) {
  json refused = Ask(Request("final", {{"rate", "5E-1"}, {"years", "3"}}));
  EXPECT_EQ(refused["status"], "refused");
  EXPECT_EQ(refused["field"], "rate");
  EXPECT_FALSE(refused["message"].get<std::string>().empty());
  EXPECT_FALSE(refused.contains("command"));

  json missing = Ask(Request("final", {{"rate", "5"}, {"years", " "}}));
  EXPECT_EQ(missing["status"], "missing");
  EXPECT_EQ(missing["field"], "years");
  EXPECT_EQ(Ask(json("not an object"))["status"], "missing");
  EXPECT_EQ(Ask(Request("tax", {}))["field"], "solve");

  // Never reached: no rate and nothing paid in every period.
  json failure = Ask(Request("years", {{"principal", "100"}, {"rate", "0"}, {"final", "200"}}));
  EXPECT_EQ(failure["status"], "failure");
  EXPECT_EQ(failure["error"], "stays_put");
  EXPECT_EQ(json::parse(failure["json"].get<std::string>())["error"], "stays_put");
}

TEST(Planner, JapaneseFromTheCatalogue) {
  SetPlannerCatalogueText(R"({"Final amount: %s yen": "元利合計: %s 円", "Year": "年"})");
  json reply =
      Ask(Request("final", {{"principal", "1000"}, {"rate", "10"}, {"years", "3"}}, false, "ja"));
  EXPECT_EQ(reply["lines"][0], "元利合計: 1,331 円");
  EXPECT_EQ(reply["table"]["head"][0], "年");
  // The numbers are the same in both languages.
  EXPECT_EQ(reply["value"], "1331.0");
  reply = Ask(Request("final", {{"principal", "1000"}, {"rate", "10"}, {"years", "3"}}));
  EXPECT_EQ(reply["lines"][0], "Final amount: 1,331 yen");
  SetPlannerCatalogueText("{}");
}

}  // namespace
}  // namespace savings
