// Every writer of a solved plan over a plan read from bytes: the answer in
// words, the JSON, the year table as text and CSV, and the chart. The first
// byte picks the field solved (and a bit the deposits' side), each line after
// it is the text of one field in turn (principal, deposit, rate, years, final,
// per year, tax; an empty line leaves the field out). Checked, with readings
// apart from the writers: no "nan" or "inf" in any output; the JSON parses;
// the chart is well-formed XML by libxml2's reading; the CSV has the table's
// rows, four cells each; the table's last row ends at the plan's years and
// its balance and paid-in total agree with the answer's totals.
#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/double_double.h"
#include "plan/plan_answer.h"
#include "plan/plan_csv.h"
#include "plan/plan_input.h"
#include "plan/plan_json.h"
#include "plan/plan_totals.h"
#include "plan/svg_chart.h"

namespace {

using savings::plan::Field;
using savings::plan::Unknown;

// Enough years for every shape of chart and table, few enough to stay fast.
constexpr std::uint64_t kMostRows = 1000;

void Check(bool holds) {
  if (!holds) std::abort();
}

const char* English(const char* english) { return english; }

void CheckNoNonFinite(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Check(lower.find("nan") == std::string::npos);
  Check(lower.find("inf") == std::string::npos);
}

void CheckXml(const std::string& svg) {
  xmlDocPtr document = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "chart.svg", "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  Check(document != nullptr);
  xmlFreeDoc(document);
}

// Agreement to a few parts in 10^12 of the larger magnitude: the table and
// the totals sum the same figures in other orders.
bool Agree(double a, double b, double scale) {
  return std::fabs(a - b) <= 1e-12 * std::max({std::fabs(a), std::fabs(b), scale, 1.0});
}

void CheckTable(Unknown solve, const savings::plan::Solution& solution) {
  savings::plan::Plan carried = savings::plan::CarriedOut(solve, solution);
  if (savings::plan::TableRows(carried) > kMostRows) return;
  std::vector<savings::plan::YearRow> rows = savings::plan::Table(carried);
  for (const auto& line : savings::plan::TableLines(savings::plan::TableCells(rows, English)))
    CheckNoNonFinite(line);
  std::string csv = savings::plan::TableCsv(rows);
  CheckNoNonFinite(csv);
  Check(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')) == rows.size() + 1);
  Check(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), ',')) == 3 * (rows.size() + 1));
  std::string svg = savings::plan::ChartSvg(rows, English);
  CheckNoNonFinite(svg);
  CheckXml(svg);
  if (rows.empty()) return;
  double paid = 0, magnitude = 0;
  for (const auto& row : rows) {
    paid += row.paid_in;
    magnitude += std::fabs(row.paid_in);
  }
  savings::plan::AnswerTotals totals = savings::plan::TotalsOf(solve, solution);
  if (!std::isfinite(totals.balance) || !std::isfinite(rows.back().balance)) return;
  Check(rows.back().year == savings::plan::Nearest(carried.years));
  Check(Agree(paid, totals.paid_in, magnitude));
  // Only where the answer's balance is the table's own: a final amount
  // solved, or the whole periods of a years answer. Other answers give the
  // final amount asked for, which the solved value, rounded to a double,
  // reaches only to its own precision.
  if (solve == Unknown::kFinal || solve == Unknown::kYears)
    Check(Agree(rows.back().balance, totals.balance, 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr Unknown kSolved[] = {Unknown::kFinal, Unknown::kPrincipal, Unknown::kDeposit,
                                 Unknown::kRate, Unknown::kYears};
  Unknown solve = kSolved[data[0] % 5];
  savings::plan::PlanTexts texts;
  texts.begin = (data[0] & 0x80) != 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr Field kOrder[] = {Field::kPrincipal, Field::kDeposit, Field::kRate, Field::kYears,
                              Field::kFinal,     Field::kPerYear, Field::kTax};
  for (Field field : kOrder) {
    if (rest.empty()) break;
    std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    if (!line.empty()) texts.fields[static_cast<std::size_t>(field)] = line;
  }
  auto read = savings::plan::ReadPlan(solve, texts);
  if (!std::holds_alternative<savings::plan::Plan>(read)) return 0;
  const savings::plan::Plan& given = std::get<savings::plan::Plan>(read);
  savings::plan::Solution solution = savings::plan::Solve(given, solve);
  for (const std::string& line : savings::plan::AnswerLines(solve, solution, English))
    CheckNoNonFinite(line);
  std::string json = savings::plan::PlanJson(given, solve, solution);
  CheckNoNonFinite(json);
  Check(nlohmann::json::accept(json));
  if (!solution.failure) CheckTable(solve, solution);
  return 0;
}
