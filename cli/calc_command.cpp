// The three ways `calc` prints a calculation: the screen's result lines,
// the yearly table, and one JSON object (nlohmann-json); and its failures.
#include "cli/calc_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/calculation.h"
#include "cli/printable.h"
#include "console/error_end.h"
#include "console/number_format.h"
#include "console/shift_jis.h"
#include "plan/plan_write.h"

namespace savings {

namespace {

// Keys in the order they are set: what, period, the entries, the result.
using json = nlohmann::ordered_json;

// Eight hex digits and the terminator fill the nine bytes exactly. Leading zeros are kept, so the
// text has the same length for each value: 1.0 gives 3F800000.
std::string Bits(Single value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value.bits()));
  return text;
}

// The free-format text of a Single without its sign position and blank.
std::string FreeText(Single value) { return std::string(TrimBlanks(FreeFormatText(value))); }

// The report as the error end writes it, less its first line break, with LF
// line ends.
std::string ReportText(const RunTimeError& error, TextEncoding encoding) {
  std::string report = ErrorReport(error);
  std::string text;
  // rfind with position 0 tests only the start of the report, so a leading CR LF is skipped and
  // later ones stay.
  for (std::size_t i = report.rfind("\r\n", 0) == 0 ? 2 : 0; i < report.size(); ++i) {
    // Dropping CR before the conversion is sound on Shift-JIS bytes: a second byte is 0x40 or
    // above, so no half of a character is taken for one.
    if (report[i] != '\r') text += report[i];
  }
  return SjisToOutput(text, encoding);
}

// Why the entry raised error 13, in English, when a percent sign after a
// number with a point or an exponent did it ("5.5%": the sign is the integer
// type's).
std::optional<std::string> TypeMismatchCause(const CalcRequest& request, FieldKind kind,
                                             TextEncoding encoding) {
  // The entry is still in the encoding it was typed in, so the full-width sign must be searched
  // for as that encoding's bytes.
  const std::string full_width_percent =
      encoding == TextEncoding::kShiftJis ? "\x81\x93" : "\xef\xbc\x85";
  // The entry of this kind must be present, as it is dereferenced unchecked; callers pass the kind
  // that a failure names.
  const std::string& text = *request.entries[static_cast<std::size_t>(kind)];
  // npos is the largest size_t, so the minimum is the earlier of the two signs, and npos only when
  // neither occurs.
  std::size_t percent = std::min(text.find('%'), text.find(full_width_percent));
  if (percent == std::string::npos) return std::nullopt;
  std::string_view number = std::string_view(text).substr(0, percent);
  // The point is tested first: "1.5E2%" reports a point, "1E2%" an exponent, and "5%" neither,
  // which yields no cause.
  const char* what = number.find('.') != std::string_view::npos               ? "a point"
                     : number.find_first_of("EeDd") != std::string_view::npos ? "an exponent"
                                                                              : nullptr;
  if (what == nullptr) return std::nullopt;
  return std::string(EntryOptionName(kind)) + " " + text +
         ": error 13 comes from a percent sign after a number with " + what +
         "; type the number without it";
}

// ---- text ----------------------------------------------------------------

void PrintLines(const Calculation& calc, TextEncoding encoding, std::FILE* out) {
  for (const std::string& line : calc.lines)
    std::fprintf(out, "%s\n", SjisToOutput(line, encoding).c_str());
}

// Cells are collected as text first, heading included, because no row can be padded until the
// widest cell of its column is known. Widths count bytes, as the printf padding does.
void PrintTable(const Calculation& calc, std::FILE* out) {
  std::vector<std::array<std::string, 3>> cells{{"years", "final amount", "gain"}};
  for (const FinalAmountRow& row : calc.table)
    cells.push_back({FreeText(row.years), row.amount_sjis, plan::YenText(row.gain)});
  std::array<std::size_t, 3> width{};
  for (const auto& row : cells)
    for (std::size_t c = 0; c < 3; ++c) width[c] = std::max(width[c], row[c].size());
  for (const auto& row : cells) {
    std::fprintf(out, "%*s  %*s  %*s\n", static_cast<int>(width[0]), row[0].c_str(),
                 static_cast<int>(width[1]), row[1].c_str(), static_cast<int>(width[2]),
                 row[2].c_str());
  }
}

// ---- JSON ----------------------------------------------------------------

// {text, value, bits}, or {value, bits} without a text.
json SingleJson(Single value, const std::string* text = nullptr) {
  json object = json::object();
  if (text != nullptr) object["text"] = *text;
  // Widening a float to double is exact, so the JSON number carries the Single's own value: 0.1
  // appears as 0.10000000149011612.
  object["value"] = static_cast<double>(value.value());
  object["bits"] = Bits(value);
  return object;
}

json CalcJson(const CalcRequest& request, const Calculation& calc, TextEncoding encoding) {
  // JSON text must be UTF-8. This converts what was typed; the result lines are Shift-JIS whatever
  // the encoding and go through SjisToUtf8 directly.
  auto utf8 = [&](std::string_view text) {
    return encoding == TextEncoding::kShiftJis ? SjisToUtf8(text) : std::string(text);
  };
  json object{{"what", QuantityName(request.what)}, {"period", PeriodName(request.period)}};
  for (std::size_t kind = 0; kind < calc.entries.size(); ++kind) {
    if (!calc.entries[kind]) continue;
    std::string text = utf8(*request.entries[kind]);
    // The + 2 moves a C string pointer past the two dashes, so it relies on option names starting
    // with them.
    object[EntryOptionName(static_cast<FieldKind>(kind)) + 2] =  // the name without "--"
        SingleJson(calc.entries[kind]->entry.stored, &text);
  }
  json result = SingleJson(calc.result);
  // Kept beside the stored value because units can differ: a half-yearly rate of 1 per period is
  // shown as 200 percent a year.
  result["display"] = static_cast<double>(calc.shown.value());
  result["lines"] = json::array();
  for (const std::string& line : calc.lines) result["lines"].push_back(SjisToUtf8(line));
  object["result"] = result;
  object["exact"] = calc.exact;
  if (request.table) {
    object["table"] = json::array();
    for (const FinalAmountRow& row : calc.table) {
      // Each inner pair starts with a string, so nlohmann-json makes the list an object, not an
      // array. The gain stays a number here, where PrintTable formats it.
      object["table"].push_back({{"years", static_cast<double>(row.years.value())},
                                 {"final", SingleJson(row.amount, &row.amount_sjis)},
                                 {"gain", row.gain}});
    }
  }
  return object;
}

void PrintJson(const json& object, std::FILE* out) {
  std::string text = object.dump(2, ' ', false, json::error_handler_t::replace);
  std::fprintf(out, "%s\n", text.c_str());
}

// ---- outcomes ------------------------------------------------------------

struct Print {
  // One overload per outcome: std::visit compiles only if each alternative of the result is
  // accepted. The returned number becomes RunCalc's own result.
  const CalcRequest& request;
  TextEncoding encoding;
  std::FILE* out;
  std::FILE* err;

  int operator()(const Calculation& calc) const {
    // JSON is tested before the table, so a request for both gets one object with the table inside
    // it.
    if (request.json) {
      PrintJson(CalcJson(request, calc, encoding), out);
    } else if (request.table) {
      PrintTable(calc, out);
    } else {
      PrintLines(calc, encoding, out);
    }
    return 0;
  }
  int operator()(const EntryRefused& refused) const {
    if (request.json) {
      std::string message =
          encoding == TextEncoding::kShiftJis ? SjisToUtf8(refused.message) : refused.message;
      PrintJson({{"error", "refused"}, {"message", message}}, out);
    } else {
      std::fprintf(err, "savings: %s\n", Printable(refused.message, encoding).c_str());
    }
    return 2;
  }
  int operator()(const CalcFailure& failure) const {
    const RunTimeError& error = failure.error;
    std::optional<std::string> cause;
    // Only error 13 tied to an entry can have a percent sign as its cause; the test also guards
    // the dereference of the entry.
    if (error.number == 13 && failure.entry)
      cause = TypeMismatchCause(request, *failure.entry, encoding);
    if (request.json) {
      std::string message = ReportText(error, TextEncoding::kUtf8);
      // CRs are already gone, so removing one LF takes off a whole line end.
      if (!message.empty() && message.back() == '\n') message.pop_back();
      json object{{"error", "run-time error"}, {"number", error.number}, {"message", message}};
      // Unlike the message, which was requested in UTF-8, the cause quotes the entry in its typed
      // encoding and still needs converting.
      if (cause)
        object["cause"] = encoding == TextEncoding::kShiftJis ? SjisToUtf8(*cause) : *cause;
      PrintJson(object, out);
    } else {
      std::fputs(ReportText(error, encoding).c_str(), err);
      if (cause) std::fprintf(err, "savings: %s\n", Printable(*cause, encoding).c_str());
    }
    return 1;
  }
};

}  // namespace

int RunCalc(const CalcRequest& request, std::FILE* out, std::FILE* err) {
  // Looked up once, so that Calculate and the printing agree on the encoding of the entries.
  TextEncoding encoding = LocaleEncoding();
  return std::visit(Print{request, encoding, out, err}, Calculate(request, encoding));
}

}  // namespace savings
