// The period menu's keys as the documents list them (both man pages, the
// README's table, the page's legend in both languages) against the screens
// the keys open: key k of the annual menu, then the calculation screen's
// second title row, which names the quantity it finds.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "calc/variables.h"
#include "cli/options.h"
#include "program/testing/program_session.h"

namespace savings {
namespace {

std::string Source(const std::string& path) {
  std::ifstream file(std::string(SAVINGS_SOURCE_DIR) + "/" + path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The words a document uses for each quantity.
const std::map<std::string, SolveFor> kWords{
    {"final amount", SolveFor::kFinalAmount},
    {"元利合計", SolveFor::kFinalAmount},
    {"rate", SolveFor::kRate},
    {"利率", SolveFor::kRate},
    {"principal", SolveFor::kPrincipal},
    {"金額", SolveFor::kPrincipal},
    {"number of years", SolveFor::kYears},
    {"years", SolveFor::kYears},
    {"年数", SolveFor::kYears},
};

// Key 1 to 4 to the quantity (calc's name of it), from each match of `pattern` (key, word) in
// the part of `text` after `start` and before `end`.
std::map<int, std::string> Listed(const std::string& text, const std::string& start,
                                  const std::string& end, const std::string& pattern) {
  std::size_t from = text.find(start);
  EXPECT_NE(from, std::string::npos) << start;
  if (from == std::string::npos) return {};
  std::string part = text.substr(from, text.find(end, from + start.size()) - from);
  std::map<int, std::string> keys;
  std::regex item(pattern);
  for (std::sregex_iterator at(part.begin(), part.end(), item), done; at != done; ++at) {
    auto word = kWords.find((*at)[2]);
    EXPECT_NE(word, kWords.end()) << (*at)[0];
    if (word != kWords.end()) keys[std::stoi((*at)[1])] = QuantityName(word->second);
  }
  return keys;
}

TEST(PeriodMenuDocuments, ListTheKeysInTheScreensOrder) {
  // The screens: the second title row names what the screen finds.
  const std::pair<const char*, SolveFor> kTitles[] = {
      {"受取額", SolveFor::kFinalAmount},
      {"利率", SolveFor::kRate},
      {"金額", SolveFor::kPrincipal},
      {"年数", SolveFor::kYears},
  };
  std::map<int, std::string> screens;
  for (int key = 1; key <= 4; ++key) {
    ProgramSession session(std::string("1") + static_cast<char>('0' + key));
    std::string title = session.Run().Row(4);
    for (const auto& [word, what] : kTitles) {
      if (title.find(std::string("預貯金の") + word + "を求める") != std::string::npos)
        screens[key] = QuantityName(what);
    }
  }
  ASSERT_EQ(screens.size(), 4u);

  std::string man = Source("data/man/savings.1.in");
  std::string readme = Source("README.md");
  std::string page = Source("frontends/web/page/index.html");
  struct Document {
    const char* name;
    std::map<int, std::string> keys;
  };
  const Document documents[] = {
      {"savings(1)",
       Listed(man, "Each period menu", ".PP",
              R"(\.B ([1-4])\n(?:the )?(final amount|rate|principal|number of years);)")},
      {"README", Listed(readme, "**Period menus.**", "**Calculation screens.**",
                        R"(\| ([1-4]) \| (元利合計|利率|金額|年数)を求める \|)")},
      {"README, in English",
       Listed(readme, "**Period menus.**", "**Calculation screens.**",
              R"(\| ([1-4]) \| \S+ \| find the (final amount|rate|principal|years))")},
      {"page legend",
       Listed(page, "Period menu</dt>", "</dd>", R"(([1-4]) (元利合計|利率|金額|年数)、)")},
      {"page legend, in English", Listed(page, "Period menu</dt>", "</dd>",
                                         R"(([1-4]) (final amount|rate|principal|years),)")},
  };
  for (const Document& document : documents) {
    SCOPED_TRACE(document.name);
    EXPECT_EQ(document.keys, screens);
  }
}

}  // namespace
}  // namespace savings
