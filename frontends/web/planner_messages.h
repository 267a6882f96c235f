// The planner's language on the page: the catalogue and the choice of
// Japanese behind Tr, the plan's translator (plan::Translate) on the page in
// place of the command line's gettext.
#pragma once

#include <string>

namespace savings {

// A JSON object from English messages to their Japanese translations.
void SetPlannerCatalogueText(const std::string& catalogue);

// Japanese (through the catalogue) or English (the messages themselves).
void SetPlannerJapanese(bool on);

// The translation of an English message, or the message itself.
const char* Tr(const char* english);

}  // namespace savings
