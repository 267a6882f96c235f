// The command line of `savings` read into a request: the interactive program
// when there are no arguments, else help, version, `calc` or `replay`, or a
// usage error naming what was wrong. Parsing only; nothing is run here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "calc/variables.h"

namespace savings {

struct HelpRequest {};
struct VersionRequest {};

// `savings calc WHAT [period] [--json] [--table] ENTRIES`.
struct CalcRequest {
  SolveFor what = SolveFor::kFinalAmount;
  CompoundingPeriod period = CompoundingPeriod::kAnnual;
  bool json = false;
  bool table = false;
  // The texts given for each entry, by FieldKind; the one of `what` is empty.
  std::array<std::optional<std::string>, 4> entries;
};

// `savings replay FILE [--lf-is-return] [--png PICTURE]`.
struct ReplayRequest {
  std::string keys_file;  // "-" for standard input
  bool lf_is_return = false;
  std::optional<std::string> png_file;
};

// What was wrong, in one line, without the program's name.
struct UsageError {
  std::string message;
};

using Request = std::variant<HelpRequest, VersionRequest, CalcRequest, ReplayRequest, UsageError>;

// Reads `argv[1..argc-1]` (at least one argument). May reorder argv, as
// getopt_long does.
Request ParseCommandLine(int argc, char** argv);

// The option name of an entry ("--principal", "--rate", "--years", "--final").
const char* EntryOptionName(FieldKind kind);

// The quantity names of WHAT ("final", "rate", "principal", "years") and of
// the periods ("annual", "half-year", "monthly"), as the options spell them.
const char* QuantityName(SolveFor what);
const char* PeriodName(CompoundingPeriod period);

}  // namespace savings
