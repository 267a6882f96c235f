// The reports of the two abnormal ends, written through the console output
// stream: the ErrorReport of a RunTimeError and the "*Break*" of a
// UserBreak, each followed by the closing prompt when input and output are
// both the console.
#pragma once

#include <string>

#include "console/console.h"
#include "console/run_time_error.h"

namespace savings {

// The ErrorReport as the error end writes it: a line break, the message,
// a line break, the location line and a last line break (CR LF each).
std::string ErrorReport(const RunTimeError& error);

void ReportRunTimeError(Console& console, const RunTimeError& error);
void ReportUserBreak(Console& console);

// The module name shown in the report, 8 characters.
inline constexpr char kModuleName[] = "PELOR   ";

}  // namespace savings
