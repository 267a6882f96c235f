// getopt_long over the plan's options, one row of the table per option; the
// plan read through plan_input, solved, and written the way asked.
#include "cli/plan_command.h"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/locale_text.h"
#include "cli/options.h"
#include "cli/plan_batch.h"
#include "cli/plan_chart_file.h"
#include "cli/plan_messages.h"
#include "cli/printable.h"
#include "cli/replace_file.h"
#include "cli/usage.h"
#include "plan/plan_answer.h"
#include "plan/plan_csv.h"
#include "plan/plan_input.h"
#include "plan/plan_json.h"
#include "plan/plan_options.h"
#include "plan/plan_totals.h"
#include "plan/plan_write.h"
#include "plan/translate.h"

namespace savings {

namespace {

using plan::Field;

// PlanRequest keeps this as an optional, so ApplyOption can tell "no format asked" from a format
// named twice; kText is filled in only when AnswerPlan runs.
enum class Output { kText, kJson, kTable, kCsv };

// What ParsePlan gathers from the command line before anything is solved. Fields stay unset rather
// than defaulted where a second use, or use in the wrong mode, has to be noticed. `solve` remains
// empty for --help and --batch, so only AnswerPlan may dereference it.
struct PlanRequest {
  std::optional<plan::Unknown> solve;
  plan::PlanTexts texts;
  // A flag of its own because --per-year and the three shorthands all write the same text slot,
  // and the clash between them has its own message.
  bool periods_given = false;
  std::optional<Output> output;
  std::optional<std::string> svg;  // --svg FILE: the chart too
  bool batch = false;
  std::optional<std::string> batch_file;    // --batch FILE
  std::optional<std::string> batch_output;  // --output FILE
  std::optional<unsigned> jobs;             // --jobs N
  bool quiet = false;
  bool help = false;
  // Counts only the options that --batch refuses; those it allows take their count back in
  // ApplyOption.
  int options_given = 0;
};

// Long options: a field's value is its Field, the rest follow, above every
// character so that the one short option, -h, stays apart.
enum PlanOption : int {
  // The three period shorthands must stay consecutive and in the order of kPeriodShorthands:
  // ApplyOption subtracts kAnnual to get the row, so kMonthly, 258, gives row 2.
  kAnnual = 256,
  kHalfYear,
  kMonthly,
  kBegin,
  kJson,
  kTable,
  kCsv,
  kBatch,
  kHelp,
  kSvg,
  kJobs,
  kQuiet,
  kOutput,
};

// The Field itself is the value getopt_long hands back, and ApplyOption casts it back, so a new
// field needs a row in the table but no case in the switch.
constexpr option OptionOfField(Field field) {
  return {plan::FieldOption(field), required_argument, nullptr, static_cast<int>(field)};
}

// getopt_long finds the end of the table by its all-zero last row, so new rows go above that one.
constexpr option kPlanOptions[] = {
    OptionOfField(Field::kFinal),
    OptionOfField(Field::kPrincipal),
    OptionOfField(Field::kDeposit),
    OptionOfField(Field::kRate),
    OptionOfField(Field::kYears),
    OptionOfField(Field::kPerYear),
    OptionOfField(Field::kTax),
    {plan::kPeriodShorthands[0].option, no_argument, nullptr, kAnnual},
    {plan::kPeriodShorthands[1].option, no_argument, nullptr, kHalfYear},
    {plan::kPeriodShorthands[2].option, no_argument, nullptr, kMonthly},
    {"begin", no_argument, nullptr, kBegin},
    {"json", no_argument, nullptr, kJson},
    {"table", no_argument, nullptr, kTable},
    {"csv", no_argument, nullptr, kCsv},
    {"batch", no_argument, nullptr, kBatch},
    {"help", no_argument, nullptr, kHelp},
    {"svg", required_argument, nullptr, kSvg},
    {"jobs", required_argument, nullptr, kJobs},
    {"quiet", no_argument, nullptr, kQuiet},
    {"output", required_argument, nullptr, kOutput},
    {nullptr, 0, nullptr, 0},
};

// Rows of --table and --csv: a year each.
constexpr std::uint64_t kMaxTableRows = 100000;

std::string Join(const std::string& option, const char* text) { return option + ": " + text; }

// One option into the request; the refusal's line when it is refused.
std::optional<std::string> ApplyOption(PlanRequest& request, int value, const char* argument) {
  // Counted up front for every option, then undone in the cases that may accompany --batch:
  // `--batch --jobs 2` ends at 0, `--batch --json` at 1 and is refused.
  ++request.options_given;
  auto output = [&](Output kind) -> std::optional<std::string> {
    // Only a different format clashes; `--json --json` passes.
    if (request.output && *request.output != kind) return Tr("give one of --json, --table, --csv");
    request.output = kind;
    return std::nullopt;
  };
  // Options with a meaning of their own return from here. What falls through is a period shorthand
  // or a Field, handled below.
  switch (value) {
    case kJson: return output(Output::kJson);
    case kTable: return output(Output::kTable);
    case kCsv: return output(Output::kCsv);
    case kBegin: request.texts.begin = true; return std::nullopt;
    case kBatch:
      --request.options_given;
      request.batch = true;
      return std::nullopt;
    case 'h':
    case kHelp: request.help = true; return std::nullopt;
    case kSvg:
      if (request.svg) return Join("--svg", Tr("given twice"));
      request.svg = argument;
      return std::nullopt;
    case kJobs: {
      --request.options_given;
      unsigned jobs = 0;
      std::string_view text = argument;
      // from_chars takes no leading space or sign for an unsigned number and stops at the first
      // character that is no digit. Comparing `end` with the end of the text is what refuses "2x",
      // which would otherwise read as 2; an empty text or an overflowing number comes back as an
      // error.
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
      if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > 1024)
        return Join("--jobs", Tr("a number of threads from 1 to 1024"));
      request.jobs = jobs;
      return std::nullopt;
    }
    case kQuiet:
      --request.options_given;
      request.quiet = true;
      return std::nullopt;
    case kOutput:
      --request.options_given;
      if (request.batch_output) return Join("--output", Tr("given twice"));
      request.batch_output = argument;
      return std::nullopt;
    default: break;
  }
  // True for --per-year and its shorthands alike, so any two of them clash, whichever comes first.
  bool periods =
      value == static_cast<int>(Field::kPerYear) || (value >= kAnnual && value <= kMonthly);
  if (periods) {
    if (request.periods_given)
      return Tr("give one of --per-year, --annual, --half-year, --monthly");
    request.periods_given = true;
  }
  // A shorthand is stored as if its number had been typed after --per-year, so ReadPlan needs to
  // know nothing of shorthands.
  auto& per_year = request.texts.fields[static_cast<std::size_t>(Field::kPerYear)];
  if (value >= kAnnual && value <= kMonthly) {
    per_year = plan::kPeriodShorthands[static_cast<std::size_t>(value - kAnnual)].per_year;
    return std::nullopt;
  }
  auto field = static_cast<Field>(value);
  auto& text = request.texts.fields[static_cast<std::size_t>(field)];
  // A second --per-year never gets this far, as periods_given has already refused it with the
  // other message.
  if (text) return Join(plan::OptionText(field), Tr("given twice"));
  text = argument;
  return std::nullopt;
}

// getopt_long's refusals in the plan's words.
std::string OptionError(const OptionFault& fault) {
  switch (fault.kind) {
    case OptionFault::kNeedsValue: return Join(fault.option, Tr("needs a value"));
    case OptionFault::kTakesNoValue: return Join(fault.option, Tr("takes no value"));
    case OptionFault::kUnknown: break;
  }
  return Join(fault.option, Tr("unknown option"));
}

// The request, or the refusal's line.
std::variant<PlanRequest, std::string> ParsePlan(int argc, char** argv) {
  PlanRequest request;
  std::optional<std::string> refusal;
  // The callback returns false on a refusal and leaves the line in `refusal`; a fault is
  // getopt_long's own complaint about an option. Either one comes before --help is looked at.
  if (std::optional<OptionFault> fault =
          ScanOptions(argc, argv, kPlanOptions, [&](int value, const char* text) {
            refusal = ApplyOption(request, value, text);
            return !refusal;
          }))
    return OptionError(*fault);
  if (refusal) return *refusal;
  // Ahead of the checks on arguments, so --help works without a quantity and also beside --batch.
  if (request.help) return request;
  if (request.batch) {
    if (request.options_given > 0)
      return std::string(Tr("--batch takes no other option: the CSV's columns give the rest"));
    // After the scan optind is at the first argument that is no option. The batch allows one, its
    // file, so in `--batch a.csv b.csv` it is b.csv that is named.
    if (optind + 1 < argc) return Join(argv[optind + 1], Tr("unexpected argument"));
    if (optind < argc) request.batch_file = argv[optind];
    return request;
  }
  // When several of these are given, only the first in this order is named.
  if (request.jobs || request.quiet || request.batch_output)
    return Join(request.jobs    ? "--jobs"
                : request.quiet ? "--quiet"
                                : "--output",
                Tr("only with --batch"));
  if (optind >= argc)
    return std::string(Tr("say what to solve for: final, principal, deposit, rate or years"));
  if (optind + 1 < argc) return Join(argv[optind + 1], Tr("unexpected argument"));
  std::optional<plan::Unknown> solve = plan::UnknownOfName(argv[optind]);
  if (!solve)
    return Join(argv[optind],
                Tr("cannot be solved for: say final, principal, deposit, rate or years"));
  request.solve = *solve;
  Field field = plan::FieldOf(*solve);
  // A quantity cannot be both given and sought: `final --final 3` is refused here.
  if (request.texts.fields[static_cast<std::size_t>(field)])
    return Join(plan::OptionText(field), Tr("is what is solved for; leave it out"));
  return request;
}

void PrintLines(const std::vector<std::string>& lines, std::FILE* out) {
  // The line is an argument, not the format, because answers contain percent signs, as in "Rate:
  // 10 % a year".
  for (const std::string& line : lines) std::fprintf(out, "%s\n", line.c_str());
}

// The refusal's line, arguments in it with their control bytes escaped.
int Refuse(const std::string& line, std::FILE* err) {
  std::fprintf(err, "savings: %s\n", Printable(line, LocaleEncoding()).c_str());
  return 2;
}

// Reads the texts, solves, prints the answer and then writes the chart if asked. Returns 2 when
// the input is refused, 1 when there is no answer or the chart could not be written, otherwise 0.
// `solve` must be set, as ParsePlan ensures when neither --help nor --batch is given.
int AnswerPlan(const PlanRequest& request, std::FILE* out, std::FILE* err) {
  plan::Unknown solve = *request.solve;
  auto read = plan::ReadPlan(solve, request.texts);
  Output output = request.output.value_or(Output::kText);
  if (const auto* error = std::get_if<plan::PlanInputError>(&read)) {
    // The line in the reader's language; under --json, in English on
    // standard output, as the JSON's other messages.
    auto line = [&](plan::Translate translate) {
      // A text that could not be taken gets the field's hint; an absent one gets the quantity that
      // needs it, as in "--years: needed to solve for final".
      if (!error->missing) return Join(plan::OptionText(error->field), translate(error->hint));
      std::string text =
          plan::FormatText(translate("needed to solve for %s"), plan::FieldName(solve));
      return Join(plan::OptionText(error->field), text.c_str());
    };
    if (output != Output::kJson) return Refuse(line(Tr), err);
    // The lambda hands each text back untranslated, which keeps the message English.
    std::string json = plan::RefusalJson(solve, error->field, error->missing,
                                         line([](const char* english) { return english; }));
    std::fprintf(out, "%s\n", json.c_str());
    return 2;
  }
  const plan::Plan& given = std::get<plan::Plan>(read);
  plan::Solution solution = plan::Solve(given, solve);
  bool table = output == Output::kTable || output == Output::kCsv;
  // A years answer's table runs to the end of the whole periods needed.
  plan::Plan carried = plan::CarriedOut(solve, solution);
  // Checked before anything is printed, so a refused plan leaves standard output empty. Exactly
  // 100,000 rows still pass. Words and JSON have no such limit unless --svg is there too, and then
  // --svg is the option named.
  if ((table || request.svg) && !solution.failure && plan::TableRows(carried) > kMaxTableRows) {
    return Refuse(Join(request.svg                ? "--svg"
                       : output == Output::kTable ? "--table"
                                                  : "--csv",
                       Tr("a table has a row a year, 100,000 at most")),
                  err);
  }
  // Without an answer there is no table: the sentence saying why instead.
  if (table && solution.failure) output = Output::kText;
  switch (output) {
    // JSON is printed with or without an answer, since PlanJson is given the whole solution,
    // failure included.
    case Output::kJson:
      std::fprintf(out, "%s\n", plan::PlanJson(given, solve, solution).c_str());
      break;
    case Output::kText: PrintLines(plan::AnswerLines(solve, solution, Tr), out); break;
    case Output::kTable:
      PrintLines(plan::TableLines(plan::TableCells(plan::Table(carried), Tr)), out);
      break;
    case Output::kCsv: std::fputs(plan::TableCsv(carried).c_str(), out); break;
  }
  // The chart comes after the answer, so when its file cannot be written the answer has still been
  // printed and only the exit code turns to 1. Without an answer the path is not touched.
  if (request.svg && !solution.failure) {
    if (std::optional<std::string> error = WriteChartFile(*request.svg, carried)) {
      std::fprintf(err, "savings: --svg: %s: %s\n",
                   Printable(*request.svg, LocaleEncoding()).c_str(), error->c_str());
      return 1;
    }
  }
  return solution.failure ? 1 : 0;
}

// The batch from its file, or standard input for none or "-"; to its
// --output file (put in place only when the batch is whole), or `out`.
int Batch(const PlanRequest& request, std::FILE* in, std::FILE* out, std::FILE* err) {
  BatchOptions options;
  // Without --jobs, one thread for each CPU that UsableCpus counts.
  options.jobs = request.jobs.value_or(UsableCpus());
  options.quiet = request.quiet;
  // Prints the system's reason and returns the code it was given, so that an input that cannot be
  // opened ends in 2 and an output in 1.
  auto fail = [&](const std::string& name, int error, int code) {
    std::fprintf(err, "savings: --batch: %s: %s\n", Printable(name, LocaleEncoding()).c_str(),
                 std::strerror(error));
    return code;
  };
  // Holds only a file opened here. The caller's `in` is never put into it, so standard input is
  // not closed on return.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, std::fclose);
  if (request.batch_file && *request.batch_file != "-") {
    file.reset(std::fopen(request.batch_file->c_str(), "rb"));
    if (!file) return fail(*request.batch_file, errno, 2);
    in = file.get();
  }
  if (!request.batch_output) return RunPlanBatch(in, out, err, LocaleEncoding(), options).exit_code;
  const std::string& path = *request.batch_output;
  FileReplacement replacement;
  // The output path is tried before any row is read, so a path that cannot be written fails at
  // once and not after a long batch.
  if (int error = CheckReplaceable(path); error != 0) return fail(path, error, 1);
  if (int error = replacement.Open(path); error != 0) return fail(path, error, 1);
  // The stream gets a duplicate descriptor because fclose closes the one it holds; the
  // replacement's own must stay open until Commit.
  std::FILE* output = fdopen(dup(replacement.descriptor()), "wb");
  if (!output) return fail(path, errno, 1);
  BatchEnd end = RunPlanBatch(in, output, err, LocaleEncoding(), options);
  // The batch has flushed: closing can fail only where writing did.
  std::fclose(output);
  // Returning before Commit is what keeps a partial batch from taking the path's place.
  if (!end.whole) return end.exit_code;
  if (int error = replacement.Commit(); error != 0) return fail(path, error, 1);
  // Not necessarily 0: a batch can be whole, and its file in place, while a row in it had no
  // answer.
  return end.exit_code;
}

}  // namespace

// Parses, then hands over to the help, the batch or the single plan. Usage is printed only for a
// command line ParsePlan refuses; what AnswerPlan refuses stays a single line.
int RunPlan(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
  // Must come first, since ParsePlan already words its refusals through Tr.
  SetUpPlanMessages();
  auto parsed = ParsePlan(argc, argv);
  if (const auto* refusal = std::get_if<std::string>(&parsed)) {
    // A command line that asks nothing the plan knows: how to ask, too.
    Refuse(*refusal, err);
    std::fputs(kPlanUsage, err);
    return 2;
  }
  const PlanRequest& request = std::get<PlanRequest>(parsed);
  if (request.help) {
    std::fputs(kPlanUsage, out);
    std::fputs(kPlanHelp, out);
    return 0;
  }
  if (request.batch) return Batch(request, in, out, err);
  return AnswerPlan(request, out, err);
}

}  // namespace savings
