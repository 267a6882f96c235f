// getopt_long over the subcommands' option tables. Each calc option is one
// row of a table saying what it sets, so that a new option is one more row.
#include "cli/options.h"

#include <getopt.h>

#include <cstring>
#include <string_view>

#include "calc/screen_table.h"
#include "cli/usage.h"

namespace savings {

namespace {

// Turns argv into one Request: the first word picks the parser, and a parser scans its options
// before it looks at the words left over. ScanOptions runs getopt_long and hands each option to a
// callback that fills the request, or returns help or an error to end the scan. Results pass
// through getopt's globals: optarg holds only the current option's text, and optind must be read
// before another scan resets it. The name tables are indexed by enum value, so their order must
// match the enums.
constexpr const char* kEntryOptions[] = {"--principal", "--rate", "--years", "--final"};
// QuantityOf turns a position in this table into a SolveFor, and QuantityName goes the other way.
constexpr const char* kQuantities[] = {"final", "rate", "principal", "years"};
constexpr const char* kPeriods[] = {"annual", "half-year", "monthly"};

// Long options only; `val` numbers the row of kCalcOptions.
enum CalcOption : int {
  // Starting far above the character codes keeps these values apart from 'h', '?' and ':', which
  // getopt_long can return as well.
  kAnnual = 1000,
  kHalfYear,
  kMonthly,
  kJson,
  kTable,
  // The four entries stay together and in the order of kEntryOptions, because TakeCalcOption
  // subtracts kPrincipal to get an index.
  kPrincipal,
  kRate,
  kYears,
  kFinal,
  kCalcHelp,
};

// With a null flag, getopt_long returns the row's `val`. The row of zeros ends the table, both for
// getopt_long and for the search in ScanOptions.
constexpr option kCalcOptions[] = {
    {"annual", no_argument, nullptr, kAnnual},
    {"half-year", no_argument, nullptr, kHalfYear},
    {"monthly", no_argument, nullptr, kMonthly},
    {"json", no_argument, nullptr, kJson},
    {"table", no_argument, nullptr, kTable},
    {"principal", required_argument, nullptr, kPrincipal},
    {"rate", required_argument, nullptr, kRate},
    {"years", required_argument, nullptr, kYears},
    {"final", required_argument, nullptr, kFinal},
    {"help", no_argument, nullptr, kCalcHelp},
    {nullptr, 0, nullptr, 0},
};

enum ReplayOption : int { kPng = 2000, kLfIsReturn, kReplayHelp };

constexpr option kReplayOptions[] = {
    {"png", required_argument, nullptr, kPng},
    {"lf-is-return", no_argument, nullptr, kLfIsReturn},
    {"help", no_argument, nullptr, kReplayHelp},
    {nullptr, 0, nullptr, 0},
};

// A fault in calc's and replay's words.
UsageError OptionError(const OptionFault& fault) {
  switch (fault.kind) {
    case OptionFault::kNeedsValue: return {fault.option + ": needs a text"};
    case OptionFault::kTakesNoValue: return {fault.option + ": takes no text"};
    case OptionFault::kUnknown: break;
  }
  return {UnknownOption(fault.option)};
}

// ScanOptions with -h as help, stopping at what `take` returns.
template <typename Take>
std::optional<Request> ReadOptions(int argc, char** argv, const option* options, Take take) {
  std::optional<Request> stop;
  if (std::optional<OptionFault> fault =
          ScanOptions(argc, argv, options, [&](int value, const char*) {
            // Help or an error from `take` ends the scan here, so in `calc --help --bogus` the
            // unknown option is never reached, while in `calc --bogus --help` it is reported.
            stop = value == 'h' ? std::optional<Request>(HelpRequest{}) : take(value);
            return !stop;
          }))
    return OptionError(*fault);
  return stop;
}

std::optional<CompoundingPeriod> PeriodOf(int option_value) {
  switch (option_value) {
    case kAnnual: return CompoundingPeriod::kAnnual;
    case kHalfYear: return CompoundingPeriod::kHalfYear;
    case kMonthly: return CompoundingPeriod::kMonthly;
    default: return std::nullopt;
  }
}

std::optional<Request> TakeCalcOption(CalcRequest& request, bool& period_given, int value) {
  if (std::optional<CompoundingPeriod> period = PeriodOf(value)) {
    // The same period given twice is accepted; only a different one is refused. `period_given`
    // tells a typed period from the one the request starts with.
    if (period_given && request.period != *period)
      return UsageError{"give one period: --annual, --half-year or --monthly"};
    request.period = *period;
    period_given = true;
    return std::nullopt;
  }
  switch (value) {
    case kJson: request.json = true; return std::nullopt;
    case kTable: request.table = true; return std::nullopt;
    case kCalcHelp: return HelpRequest{};
    default: break;
  }
  // The periods, switches and help have returned by now, so the index is 0 to 3: --rate is 1006,
  // less 1005 for --principal, which gives 1.
  auto kind = static_cast<std::size_t>(value - kPrincipal);
  // Unlike a period, an entry is refused on its second use even when the text is the same.
  if (request.entries[kind])
    return UsageError{std::string(kEntryOptions[kind]) + " is given twice"};
  request.entries[kind] = optarg;
  return std::nullopt;
}

std::optional<SolveFor> QuantityOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kQuantities); ++i) {
    if (name == kQuantities[i]) return static_cast<SolveFor>(i);
  }
  return std::nullopt;
}

// The entries: exactly the three the screen of `what` asks.
std::optional<UsageError> CheckEntries(const CalcRequest& request) {
  FieldKind computed = ComputedField(request.what);
  // The first mismatch in table order is the one reported: `calc rate` with only --rate typed
  // complains of the missing --principal, not of --rate.
  for (std::size_t kind = 0; kind < request.entries.size(); ++kind) {
    bool given = request.entries[kind].has_value();
    std::string name = kEntryOptions[kind];
    if (static_cast<FieldKind>(kind) == computed && given)
      return UsageError{name + " is what calc " + QuantityName(request.what) + " computes"};
    if (static_cast<FieldKind>(kind) != computed && !given)
      return UsageError{"calc " + std::string(QuantityName(request.what)) + " needs " + name};
  }
  // Calculate relies on this: for a table it reads the years entry, which `calc years` would not
  // have.
  if (request.table && request.what != SolveFor::kFinalAmount)
    return UsageError{"--table goes with calc final"};
  return std::nullopt;
}

Request ParseCalc(int argc, char** argv) {
  CalcRequest request;
  bool period_given = false;
  if (std::optional<Request> stop = ReadOptions(argc, argv, kCalcOptions, [&](int value) {
        return TakeCalcOption(request, period_given, value);
      }))
    return *stop;
  // By default GNU getopt_long moves the words that are not options behind the options, so WHAT
  // may stand before or after them and optind now points at it.
  if (optind >= argc) return UsageError{"calc needs WHAT: final, rate, principal or years"};
  if (optind + 1 < argc) return UsageError{UnexpectedArgument(argv[optind + 1])};
  std::optional<SolveFor> what = QuantityOf(argv[optind]);
  if (!what) return UsageError{std::string(argv[optind]) + ": unknown WHAT"};
  request.what = *what;
  if (std::optional<UsageError> error = CheckEntries(request)) return *error;
  return request;
}

Request ParseReplay(int argc, char** argv) {
  ReplayRequest request;
  if (std::optional<Request> stop =
          ReadOptions(argc, argv, kReplayOptions, [&](int value) -> std::optional<Request> {
            if (value == kReplayHelp) return HelpRequest{};
            // Help has returned above, so the other branch can only be --png; a new row in
            // kReplayOptions needs a branch of its own. When --png is repeated, the last one
            // counts.
            if (value == kLfIsReturn) {
              request.lf_is_return = true;
            } else {
              request.png_file = optarg;
            }
            return std::nullopt;
          }))
    return *stop;
  // A lone "-" is no option to getopt_long, so it arrives here as the file name, which KeyFile
  // reads as standard input.
  if (optind >= argc) return UsageError{"replay needs FILE"};
  if (optind + 1 < argc) return UsageError{UnexpectedArgument(argv[optind + 1])};
  request.keys_file = argv[optind];
  return request;
}

}  // namespace

std::optional<OptionFault> ScanOptions(
    int argc, char** argv, const option* options,
    const std::function<bool(int value, const char* text)>& take) {
  optind = 0;  // a fresh scan, as GNU getopt defines 0 to mean
  opterr = 0;  // the messages are the commands' own
  for (;;) {
    // The leading colon makes getopt_long return ':' for a missing text, which would otherwise
    // come back as '?' like an unknown option.
    int result = getopt_long(argc, argv, ":h", options, nullptr);
    if (result == -1) return std::nullopt;
    if (result != '?' && result != ':') {
      // A stop asked for by `take` is no fault: the caller gets the same empty result as at the
      // end of the options and has to keep the reason itself, as ReadOptions does in `stop`.
      if (!take(result, optarg)) return std::nullopt;
      continue;
    }
    // The argument getopt_long stopped at.
    std::string given = optind - 1 < argc ? argv[optind - 1] : "";
    if (result == ':') return OptionFault{OptionFault::kNeedsValue, given};
    // An unknown long option leaves optopt at 0; otherwise it holds a row's `val` or the short
    // option's character.
    if (optopt == 0) return OptionFault{OptionFault::kUnknown, given};
    // A row's own value: a long option without a value given one ("--json=1").
    for (const option* row = options; row->name; ++row) {
      // For "--json=1" optopt is kJson, and cutting the word at '=' names the option as --json.
      if (row->has_arg == no_argument && row->val == optopt)
        return OptionFault{OptionFault::kTakesNoValue, given.substr(0, given.find('='))};
    }
    // A short option has no row at all; optopt names it, as argv may hold
    // others after it in the same word.
    return OptionFault{OptionFault::kUnknown, "-" + std::string(1, static_cast<char>(optopt))};
  }
}

Request ParseCommandLine(int argc, char** argv) {
  std::string_view first = argv[1];
  // Help counts here only when it stands alone; with more words after it, control goes on to
  // TopLevelMistake.
  if (IsHelp(first) && argc == 2) return HelpRequest{};
  if (first == "--version" && argc == 2) return VersionRequest{};
  // Dropping the program's name puts "calc" in the place of argv[0], which getopt_long skips.
  if (first == "calc") return ParseCalc(argc - 1, argv + 1);
  if (first == "replay") return ParseReplay(argc - 1, argv + 1);
  if (std::string mistake = TopLevelMistake(argc, argv); !mistake.empty())
    return UsageError{mistake};
  return UsageError{std::string(first) + ": unknown command"};
}

const char* EntryOptionName(FieldKind kind) {
  return kEntryOptions[static_cast<std::size_t>(kind)];
}
const char* QuantityName(SolveFor what) { return kQuantities[static_cast<std::size_t>(what)]; }
const char* PeriodName(CompoundingPeriod period) {
  return kPeriods[static_cast<std::size_t>(period)];
}

}  // namespace savings
