// The entries of the planner's own WebAssembly module (planner-module.js,
// apart from the screen's): UTF-8 texts in, a reply the page frees with
// savings_planner_free.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "frontends/web/planner.h"
#include "frontends/web/planner_messages.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE char* savings_planner_reply(const char* request) {
  return strdup(savings::PlannerReply(request).c_str());
}

EMSCRIPTEN_KEEPALIVE char* savings_planner_answer(const char* request) {
  return strdup(savings::PlannerAnswer(request).c_str());
}

EMSCRIPTEN_KEEPALIVE char* savings_planner_pictures() {
  return strdup(savings::PlannerPictures().c_str());
}

EMSCRIPTEN_KEEPALIVE char* savings_planner_csv() { return strdup(savings::PlannerCsv().c_str()); }

EMSCRIPTEN_KEEPALIVE void savings_planner_free(char* reply) { std::free(reply); }

EMSCRIPTEN_KEEPALIVE void savings_planner_catalogue(const char* catalogue) {
  savings::SetPlannerCatalogueText(catalogue);
}

}  // extern "C"
