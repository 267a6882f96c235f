// `savings plan --svg FILE`: the plan's chart written to a file as a whole
// or not at all (replace_file.h: a temporary file beside it renamed over
// it), so that a reader never sees half a picture and a failed write leaves
// what was there before.
#pragma once

#include <optional>
#include <string>

#include "plan/savings_plan.h"

namespace savings {

// Writes the chart of `solved`, its words in the catalogue's language, to
// `path`. Returns why it could not (the system's words), or nothing.
std::optional<std::string> WriteChartFile(const std::string& path, const plan::Plan& solved);

}  // namespace savings
