// The words of a plan's answer, in the reader's language. The program that
// links plan_answer provides Tr: the command line from its gettext
// catalogue (cli/plan_messages.cpp), the page from the catalogue it is
// handed (frontends/web/planner_messages.cpp).
#pragma once

namespace savings {

// The translation of an English message, or the message itself.
const char* Tr(const char* english);

}  // namespace savings
