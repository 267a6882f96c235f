// The planner's words on the page: a translator over a catalogue
// handed over by the page (from the same po/ja.po as the command line's
// gettext catalogue), in the language the page asks for with each request.
#include "frontends/web/planner_messages.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "plan/plan_write.h"

namespace savings {

namespace {

std::unordered_map<std::string, std::string>& Catalogue() {
  static std::unordered_map<std::string, std::string> catalogue;
  return catalogue;
}

bool japanese = false;

}  // namespace

void SetPlannerCatalogueText(const std::string& catalogue) {
  nlohmann::json object = nlohmann::json::parse(catalogue, nullptr, false);
  Catalogue().clear();
  if (!object.is_object()) return;
  for (const auto& [english, translation] : object.items())
    if (translation.is_string()) Catalogue()[english] = translation.get<std::string>();
}

void SetPlannerJapanese(bool on) { japanese = on; }

const char* Tr(const char* english) {
  if (!japanese) return english;
  auto found = Catalogue().find(english);
  if (found == Catalogue().end() || found->second.empty()) return english;
  // A translation used as a printf format must read the English's arguments.
  return plan::SameConversions(english, found->second) ? found->second.c_str() : english;
}

}  // namespace savings
