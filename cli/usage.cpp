// The usage texts, kept beside the man pages' synopsis in wording, and the
// words of a usage error.
#include "cli/usage.h"

#include <string>

#include "cli/printable.h"
#include "console/locale_encoding.h"
#include "generated/version.h"

namespace savings {

// Holds the usage and help texts as constant strings, with the small functions that print the
// version, recognise a help option and word or report a usage error. TopLevelMistake picks the
// refusal for a bad first argument and builds it with UnknownOption or UnexpectedArgument;
// UsageFailure prints such a message with a synopsis and gives the exit code. The arrays get
// external linkage from the extern declarations in usage.h, since a const array at namespace scope
// is otherwise local to its file.
const char kSavingsUsage[] =
    "usage: savings                  the calculator's screens in this terminal\n"
    "       savings -h | --help | --version\n"
    "       savings calc WHAT [--annual | --half-year | --monthly] [--json] [--table] ENTRIES\n"
    "       savings plan final|principal|deposit|rate|years [OPTIONS]\n"
    "       savings plan --batch [FILE|-] [--output FILE] [--jobs N] [--quiet]\n"
    "       savings replay FILE [--lf-is-return] [--png PICTURE]\n";

// Starts with an empty line that separates it from the synopsis printed before it. The exit code 2
// described at its end is the value UsageFailure returns, so the two change together.
const char kSavingsHelp[] =
    "\n"
    "calc computes one result as the calculation screen of WHAT does and prints\n"
    "its result lines:\n"
    "  WHAT          final, rate, principal or years\n"
    "  ENTRIES       the other three of --principal TEXT (yen), --rate TEXT (a yearly\n"
    "                rate in percent), --years TEXT and --final TEXT (the target, yen)\n"
    "  --annual      compounded once a year (the default); --half-year, --monthly\n"
    "  --json        one JSON object: the entries, the result (also in its line's\n"
    "                units, as display), its lines and the value computed without\n"
    "                rounding each step\n"
    "  --table       with final: the final amount after each whole year\n"
    "Each TEXT is taken as the screen's entry field takes a typed line: it begins\n"
    "with a digit 1 to 9 (0.3 % is 3E-1) and holds no comma.\n"
    "\n"
    "replay runs the screens on the keys of FILE (\"-\": standard input), as from\n"
    "redirected input, and prints the 25 rows of the screen as it stood at the last\n"
    "wait for a key, then what the program wrote to its console output. RETURN is\n"
    "CR; a FILE with LF line ends and no CR is run as it is, with a note on stderr.\n"
    "  --lf-is-return takes each line end (LF or CR LF) as RETURN\n"
    "  --png PICTURE also writes that screen's 640x400 picture\n"
    "\n"
    "Exit codes: 0 done; 1 a run-time error of the calculation or a file that cannot\n"
    "be read or written; 2 a usage error or a refused entry.\n";

// Repeats the two plan lines of kSavingsUsage, the first with "usage:" in front, so a changed plan
// option must be edited in both.
const char kPlanUsage[] =
    "usage: savings plan final|principal|deposit|rate|years [OPTIONS]\n"
    "       savings plan --batch [FILE|-] [--output FILE] [--jobs N] [--quiet]\n";

// In the formula rate and tax are fractions, though the options take percent: 6 percent a year, 20
// percent tax and monthly periods give i = 0.06*(1 - 0.2)/12 = 0.004, and 10 years give n = 120.
const char kPlanHelp[] =
    "\n"
    "plan solves a savings plan, a principal and a deposit every period compounded\n"
    "every period, for one of its quantities (double precision and more, apart from\n"
    "the screens):\n"
    "  final = principal*(1+i)^n + deposit*(1+i*b)*((1+i)^n - 1)/i\n"
    "with i = rate*(1 - tax)/per-year, n = years*per-year, b = 1 with --begin.\n"
    "  --principal YEN   paid in at the start (default 0; negative: a loan)\n"
    "  --deposit YEN     paid in every period (default 0; negative: a withdrawal)\n"
    "  --rate PERCENT    a yearly rate, before tax\n"
    "  --years YEARS     whole or not\n"
    "  --final YEN       the balance at the end (negative: a debt)\n"
    "  --per-year N      periods a year, a whole number from 1 (default 1);\n"
    "                    --annual 1, --half-year 2, --monthly 12\n"
    "  --begin           deposits at the start of each period, not the end\n"
    "  --tax PERCENT     the share of each interest payment withheld (default 0)\n"
    "  --json            one JSON object, as calc --json writes: inputs, result\n"
    "                    (value, all rates, totals) or error and message; a refused\n"
    "                    text too (bad_rate, missing_final, ...)\n"
    "  --table, --csv    a row a year: year, paid in, interest, balance\n"
    "  --svg FILE        also the chart of the balance at the end of each year,\n"
    "                    paid in and interest, as an SVG picture in FILE\n"
    "  --batch [FILE]    CSV scenarios from FILE or standard input (none or -), as\n"
    "                    spreadsheets write it (RFC 4180, a byte-order mark, TRUE and\n"
    "                    FALSE, 12.0), a header naming any of solve, principal,\n"
    "                    deposit, rate, years, final, per_year, begin, tax in any\n"
    "                    case, other columns passed through; a row out for each row\n"
    "                    in, in order, with result, result_2 (a second rate), error\n"
    "                    and message added\n"
    "  --jobs N          --batch: rows solved by N threads (default: the CPUs usable)\n"
    "  --quiet           --batch: no line of counts on standard error at the end\n"
    "  --output FILE     --batch: the CSV to FILE, put in place whole or not at all\n"
    "Numbers are plain decimals: 0.5, 1,000,000, 5% and 1000000円 are taken, in\n"
    "full width too (３００００, ０．３％).\n"
    "Exit codes: 0 an answer; 1 no answer (a batch row without one); 2 a refused\n"
    "option or text.\n";

void PrintVersion(std::FILE* out, std::string_view program) {
  // A string_view need not end in a null byte, so the precision, which printf takes as an int,
  // bounds the read.
  std::fprintf(out, "%.*s %s\n", static_cast<int>(program.size()), program.data(), kVersion);
}

// `usage` must be null-terminated and bring its own final newline, because the format adds none
// after it.
int UsageFailure(std::string_view program, std::string_view message, const char* usage) {
  // The message may quote an argument as typed, so it is escaped before reaching the terminal. The
  // local string keeps the result alive for c_str() below.
  std::string shown = Printable(message, LocaleEncoding());
  // The synopsis goes through %s, never as the format itself, so a percent sign in it would print
  // as it stands.
  std::fprintf(stderr, "%.*s: %s\n%s", static_cast<int>(program.size()), program.data(),
               shown.c_str(), usage);
  return 2;
}

// Matches the whole argument: "-hx" or "--help=1" is no help request, and TopLevelMistake words it
// as an unknown option.
bool IsHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

// Returns the argument's bytes unescaped; UsageFailure escapes them when it prints.
std::string UnknownOption(std::string_view option) {
  return std::string(option) + ": unknown option";
}

std::string UnexpectedArgument(std::string_view argument) {
  return std::string(argument) + ": unexpected argument";
}

// The caller must deal with a lone --help, -h or --version first: with argc 2 it would pass the
// first test and come back as "--help: unknown option".
std::string TopLevelMistake(int argc, char** argv) {
  std::string_view first = argv[1];
  // Names just the first extra argument: `--version a b` gives "a: unexpected argument".
  if (argc > 2 && (IsHelp(first) || first == "--version")) return UnexpectedArgument(argv[2]);
  // The empty test comes first because front() on an empty view is undefined. A lone "-" counts as
  // an unknown option too.
  if (!first.empty() && first.front() == '-') return UnknownOption(first);
  // Reached by an empty argument or one without a leading dash, such as "foo".
  return {};
}

}  // namespace savings
