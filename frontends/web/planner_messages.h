// The planner's language on the page: the catalogue and the choice of
// Japanese behind the plan's Tr (plan/plan_words.h), which this file
// implements for the page in place of the command line's gettext.
#pragma once

#include <string>

namespace savings {

// A JSON object from English messages to their Japanese translations.
void SetPlannerCatalogueText(const std::string& catalogue);

// Japanese (through the catalogue) or English (the messages themselves).
void SetPlannerJapanese(bool on);

}  // namespace savings
