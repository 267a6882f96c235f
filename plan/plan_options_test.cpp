// The copied command of a plan, written out by hand as a shell user would
// type it.
#include "plan/plan_options.h"

#include <gtest/gtest.h>

#include <string_view>

namespace savings::plan {
namespace {

struct Given {
  Field field;
  std::string_view text;
};

PlanTexts Texts(std::initializer_list<Given> given, bool begin = false) {
  PlanTexts texts;
  for (const Given& g : given) texts.fields[static_cast<std::size_t>(g.field)] = g.text;
  texts.begin = begin;
  return texts;
}

// What to solve for, the form's texts, the command expected; the comment
// above each says what it shows.
struct CommandCase {
  Unknown solve;
  PlanTexts texts;
  const char* command;
};

TEST(PlanOptions, TheCommandQuotesWhatAShellWouldRead) {
  const CommandCase cases[] = {
      // form order, plain texts as they are
      {Unknown::kFinal,
       Texts({{Field::kYears, "3"}, {Field::kRate, "10"}, {Field::kPrincipal, "1,000"}}),
       "savings plan final --principal 1,000 --rate 10 --years 3"},
      // quotes, shorthands, --begin last
      {Unknown::kDeposit,
       Texts({{Field::kPrincipal, "100000円"},
              {Field::kRate, "5%"},
              {Field::kYears, "10"},
              {Field::kFinal, "2,000,000"},
              {Field::kPerYear, "12"},
              {Field::kTax, "20.315"}},
             true),
       "savings plan deposit --principal '100000円' --rate 5% --years 10 --final 2,000,000 "
       "--monthly --tax 20.315 --begin"},
      // a quote and a blank
      {Unknown::kYears, Texts({{Field::kPrincipal, "it's 5"}, {Field::kFinal, "$(rm -rf ~)"}}),
       "savings plan years --principal 'it'\\''s 5' --final '$(rm -rf ~)'"},
      // the solved field's text left out
      {Unknown::kRate, Texts({{Field::kRate, "7"}, {Field::kYears, "2"}}),
       "savings plan rate --years 2"},
      // one period a year is the default
      {Unknown::kFinal, Texts({{Field::kPerYear, "1"}, {Field::kYears, "1"}}),
       "savings plan final --years 1"},
      // two a year
      {Unknown::kFinal, Texts({{Field::kPerYear, "2"}}), "savings plan final --half-year"},
      // any other number
      {Unknown::kFinal, Texts({{Field::kPerYear, "4"}}), "savings plan final --per-year 4"},
      // periods as typed, not as read
      {Unknown::kFinal, Texts({{Field::kPerYear, "１２"}}), "savings plan final --per-year '１２'"},
  };
  for (const CommandCase& c : cases) EXPECT_EQ(CommandLine(c.solve, c.texts), c.command);
}

}  // namespace
}  // namespace savings::plan
