// The reply's members by status:
//   answer:  value (the solved value's JSON text), all (every rate's, for a
//            rate), lines (the command line's answer, line by line), json
//            (all of `savings plan --json`), table {head, rows} (the cells
//            of --table) or null past kPageRows years, csv (--csv), svg (the
//            chart of --svg) or null past kPageRows, years_shown, command.
//   failure: error (its JSON name), lines, json, command.
//   refused: field and message (what to type, the command line's words).
//   missing: field.
// Every reply: deposit, the deposit's name by the periods a year given.
// PlannerAnswer's answer has no table, csv or svg but pictures (whether
// there are a table and a chart); PlannerPictures and PlannerCsv give them.
#include "frontends/web/planner.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "frontends/web/planner_messages.h"
#include "plan/plan_answer.h"
#include "plan/plan_csv.h"
#include "plan/plan_input.h"
#include "plan/plan_json.h"
#include "plan/plan_options.h"
#include "plan/plan_read.h"
#include "plan/plan_totals.h"
#include "plan/svg_chart.h"

namespace savings {

namespace {

using json = nlohmann::ordered_json;
using plan::Field;

// Years the page's table and chart show at most: a row and a bar each.
constexpr std::uint64_t kPageRows = 1000;

constexpr Field kTextFields[] = {Field::kPrincipal, Field::kDeposit, Field::kRate, Field::kYears,
                                 Field::kFinal,     Field::kPerYear, Field::kTax};

json TableOf(const std::vector<plan::YearRow>& rows) {
  std::vector<plan::TableRowCells> cells = plan::TableCells(rows, Tr);
  json table = {{"head", cells.front()}, {"rows", json::array()}};
  for (std::size_t i = 1; i < cells.size(); ++i) table["rows"].push_back(cells[i]);
  return table;
}

json Refused(Field field, const char* hint) {
  return {{"status", "refused"}, {"field", plan::FieldName(field)}, {"message", Tr(hint)}};
}

// What a reply holds: all of it, or the answer without what is drawn below
// it (the table, its CSV and the chart), which is kept for later instead.
enum class Parts { kAll, kAnswer };

// The plan the last answer without its pictures carried out, and its
// language, where it has a table and a chart.
struct Drawn {
  plan::Plan carried;
  bool japanese;
};
std::optional<Drawn> last_drawn;
bool japanese = false;

json Solved(plan::Unknown solve, const plan::Plan& given, const plan::PlanTexts& texts,
            Parts parts) {
  plan::Solution solution = plan::Solve(given, solve);
  json reply;
  reply["status"] = solution.failure ? "failure" : "answer";
  if (solution.failure) reply["error"] = plan::FailureName(*solution.failure);
  reply["lines"] = plan::AnswerLines(solve, solution, Tr);
  reply["json"] = plan::PlanJson(given, solve, solution);
  reply["command"] = plan::CommandLine(solve, texts);
  if (solution.failure) return reply;
  // The value's text exactly as the JSON has it.
  reply["value"] = plan::JsonNumber(solution.value);
  if (solve == plan::Unknown::kRate) {
    reply["all"] = json::array();
    for (double rate : solution.rates) reply["all"].push_back(plan::JsonNumber(rate));
  }
  reply["years_shown"] = kPageRows;
  // A years answer's table runs to the end of the whole periods needed.
  plan::Plan carried = plan::CarriedOut(solve, solution);
  const bool drawn = plan::TableRows(carried) <= kPageRows;
  if (parts == Parts::kAnswer) {
    reply["pictures"] = drawn;
    if (drawn) last_drawn = Drawn{carried, japanese};
    return reply;
  }
  if (!drawn) {
    reply["table"] = nullptr;
    reply["csv"] = nullptr;
    reply["svg"] = nullptr;
    return reply;
  }
  std::vector<plan::YearRow> rows = plan::Table(carried);
  reply["table"] = TableOf(rows);
  reply["csv"] = plan::TableCsv(rows);
  reply["svg"] = plan::ChartSvg(rows, Tr);
  return reply;
}

// A member of `object` of JSON type `type`, or the default.
template <typename T>
T Member(const nlohmann::json& object, const char* name, nlohmann::json::value_t type, T absent) {
  if (!object.is_object() || !object.contains(name) || object[name].type() != type) return absent;
  return object[name].get<T>();
}

json Reply(const nlohmann::json& request, Parts parts) {
  std::optional<plan::Unknown> solve = plan::UnknownOfName(
      Member<std::string>(request, "solve", nlohmann::json::value_t::string, ""));
  if (!solve) return {{"status", "missing"}, {"field", "solve"}};
  // The texts live in `strings` while `texts` views them.
  std::vector<std::string> strings;
  strings.reserve(std::size(kTextFields));
  plan::PlanTexts texts;
  texts.begin = Member(request, "begin", nlohmann::json::value_t::boolean, false);
  const nlohmann::json& fields = request.contains("fields") ? request["fields"] : nlohmann::json();
  for (Field field : kTextFields) {
    const char* name = plan::FieldName(field);
    if (!fields.is_object() || !fields.contains(name) || !fields[name].is_string()) continue;
    strings.push_back(std::string(plan::Trim(fields[name].get<std::string>())));
    if (!strings.back().empty()) texts.fields[static_cast<std::size_t>(field)] = strings.back();
  }
  auto read = plan::ReadPlan(*solve, texts);
  if (const auto* error = std::get_if<plan::PlanInputError>(&read)) {
    if (error->missing) return {{"status", "missing"}, {"field", plan::FieldName(error->field)}};
    return Refused(error->field, error->hint);
  }
  return Solved(*solve, std::get<plan::Plan>(read), texts, parts);
}

// The periods a year the form gives, 1 where it gives none it can read.
std::uint32_t PerYearOf(const nlohmann::json& request) {
  const nlohmann::json& fields = request.contains("fields") ? request["fields"] : nlohmann::json();
  std::string text = Member<std::string>(fields, "per_year", nlohmann::json::value_t::string, "");
  auto read = plan::ReadPerYear(text);
  return std::holds_alternative<std::uint32_t>(read) ? std::get<std::uint32_t>(read) : 1;
}

// A reply's text: a text from the page may hold a lone surrogate, which
// is no UTF-8.
std::string Text(const json& reply) {
  return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ReplyText(const std::string& request, Parts parts) {
  if (parts == Parts::kAnswer) last_drawn.reset();
  nlohmann::json parsed = nlohmann::json::parse(request, nullptr, false);
  if (!parsed.is_object()) return json{{"status", "missing"}, {"field", "solve"}}.dump();
  japanese = Member<std::string>(parsed, "language", nlohmann::json::value_t::string, "") == "ja";
  SetPlannerJapanese(japanese);
  json reply = Reply(parsed, parts);
  reply["deposit"] = plan::DepositName(PerYearOf(parsed), Tr);
  return Text(reply);
}

}  // namespace

std::string PlannerReply(const std::string& request) { return ReplyText(request, Parts::kAll); }

std::string PlannerAnswer(const std::string& request) { return ReplyText(request, Parts::kAnswer); }

std::string PlannerPictures() {
  if (!last_drawn) return json{{"table", nullptr}, {"svg", nullptr}}.dump();
  SetPlannerJapanese(last_drawn->japanese);
  std::vector<plan::YearRow> rows = plan::Table(last_drawn->carried);
  return Text({{"table", TableOf(rows)}, {"svg", plan::ChartSvg(rows, Tr)}});
}

std::string PlannerCsv() {
  if (!last_drawn) return json(nullptr).dump();
  return Text(plan::TableCsv(plan::Table(last_drawn->carried)));
}

}  // namespace savings
