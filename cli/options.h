// The command line of `savings` read into a request: the interactive program
// when there are no arguments, else help, version, `calc` or `replay`, or a
// usage error naming what was wrong. Parsing only; nothing is run here.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "calc/variables.h"

struct option;  // <getopt.h>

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

// What getopt_long refused among a command's options, and the option as
// typed: "--rate" that needs a value, "--json" (given "--json=1") that takes
// none, or an unknown "--bogus=3" or "-x".
struct OptionFault {
  enum Kind { kNeedsValue, kTakesNoValue, kUnknown } kind;
  std::string option;
};

// getopt_long over argv[0..argc-1], argv[0] being the command, -h its one
// short option: hands each option's row value ('h' for -h) and text to
// `take` until the options end, getopt_long refuses one (the fault), or
// `take` returns false. The operands are left at argv[optind..]. The rows
// without a value have values above any character.
std::optional<OptionFault> ScanOptions(
    int argc, char** argv, const option* options,
    const std::function<bool(int value, const char* text)>& take);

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
