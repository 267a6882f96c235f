// The page's planner replies, read as the page reads them: plans worked by
// hand, a refused text in the command line's words, a field still empty,
// the command line to copy, the answer before its table, chart and CSV,
// and the words in Japanese from a catalogue.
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

// A key typed gets the answer alone; the table, the chart and the CSV come
// after, of the plan last answered, and of none once the last answer has
// none to show.
TEST(Planner, TheAnswerFirstThenItsPicturesAndCsv) {
  json answer = json::parse(PlannerAnswer(
      Request("final", {{"principal", "1,000"}, {"rate", "10"}, {"years", "3"}}).dump()));
  ASSERT_EQ(answer["status"], "answer") << answer;
  EXPECT_EQ(answer["value"], "1331.0");
  EXPECT_EQ(answer["lines"][0], "Final amount: 1,331 yen");
  EXPECT_EQ(answer["command"], "savings plan final --principal 1,000 --rate 10 --years 3");
  EXPECT_EQ(answer["pictures"], true);
  EXPECT_FALSE(answer.contains("table") || answer.contains("csv") || answer.contains("svg"))
      << answer;

  json pictures = json::parse(PlannerPictures());
  EXPECT_EQ(pictures["table"]["head"], json({"Year", "Paid in", "Interest", "Balance"}));
  const json rows = {
      {"1", "1,000", "100", "1,100"}, {"2", "0", "110", "1,210"}, {"3", "0", "121", "1,331"}};
  EXPECT_EQ(pictures["table"]["rows"], rows);
  EXPECT_NE(pictures["svg"].get<std::string>().find("<g class=\"bar\">"), std::string::npos);
  EXPECT_EQ(json::parse(PlannerCsv()),
            "year,paid_in,interest,balance\n1,1000,100,1100\n2,0,110,1210\n3,0,121,1331\n");

  // 1,000 at 10 % passes 1,300 after log 1.3 / log 1.1 = 2.75 years: the
  // table runs to the end of the third, as the command line's does.
  answer = json::parse(PlannerAnswer(
      Request("years", {{"principal", "1000"}, {"rate", "10"}, {"final", "1300"}}).dump()));
  ASSERT_EQ(answer["status"], "answer") << answer;
  EXPECT_NEAR(std::stod(answer["value"].get<std::string>()), 2.75, 0.005);
  EXPECT_EQ(json::parse(PlannerPictures())["table"]["rows"], rows);

  // Refused, waiting for a field, without an answer, past the years shown:
  // nothing of the plan before is drawn or downloaded.
  const json nothing = {{"table", nullptr}, {"svg", nullptr}};
  for (const json& request :
       {Request("final", {{"principal", "1000"}, {"rate", "5E-1"}, {"years", "3"}}),
        Request("final", {{"principal", "1000"}, {"rate", "10"}}),
        Request("years", {{"principal", "100"}, {"rate", "0"}, {"final", "200"}}),
        Request("final", {{"principal", "1000"}, {"rate", "1"}, {"years", "1001"}})}) {
    PlannerAnswer(
        Request("final", {{"principal", "1,000"}, {"rate", "10"}, {"years", "3"}}).dump());
    answer = json::parse(PlannerAnswer(request.dump()));
    EXPECT_NE(answer.value("pictures", false), true) << answer;
    EXPECT_EQ(json::parse(PlannerPictures()), nothing) << request;
    EXPECT_EQ(json::parse(PlannerCsv()), nullptr) << request;
  }
  EXPECT_EQ(answer["status"], "answer");
  EXPECT_EQ(answer["pictures"], false);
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
  // The pictures that come after the answer are in the answer's language.
  PlannerAnswer(
      Request("final", {{"principal", "1000"}, {"rate", "10"}, {"years", "3"}}, false, "ja")
          .dump());
  PlannerReply(Request("final", {{"principal", "1000"}, {"rate", "10"}, {"years", "3"}}).dump());
  EXPECT_EQ(json::parse(PlannerPictures())["table"]["head"][0], "年");
  // The numbers are the same in both languages.
  EXPECT_EQ(reply["value"], "1331.0");
  reply = Ask(Request("final", {{"principal", "1000"}, {"rate", "10"}, {"years", "3"}}));
  EXPECT_EQ(reply["lines"][0], "Final amount: 1,331 yen");
  SetPlannerCatalogueText("{}");
}

}  // namespace
}  // namespace savings
