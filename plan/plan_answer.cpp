// Amounts to the yen with thousands commas, rates to ten digits, years as
// years and months; every sentence through Tr.
#include "plan/plan_answer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "plan/plan_text.h"
#include "plan/plan_words.h"

namespace savings {

namespace {

using plan::Field;

void Line(std::FILE* out, const std::string& text) { std::fprintf(out, "%s\n", text.c_str()); }

// "10 years and 3 months", "1 year", "5 months".
std::string YearsAndMonths(double whole, double months) {
  std::string years_text = whole == 1
                               ? std::string(Tr("1 year"))
                               : plan::FormatText(Tr("%s years"), plan::TenDigits(whole).c_str());
  std::string months_text =
      months == 1 ? std::string(Tr("1 month"))
                  : plan::FormatText(Tr("%s months"), plan::TenDigits(months).c_str());
  if (months == 0) return years_text;
  if (whole == 0) return months_text;
  return plan::FormatText(Tr("%s and %s"), years_text.c_str(), months_text.c_str());
}

void PrintYears(double years, std::FILE* out) {
  double whole = std::floor(years);
  double months = std::nearbyint((years - whole) * 12);
  if (months == 12) {
    whole += 1;
    months = 0;
  }
  Line(out, plan::FormatText(Tr("Years: %s (%s)"), plan::TenDigits(years).c_str(),
                             YearsAndMonths(whole, months).c_str()));
}

void PrintRate(double rate, const plan::Plan& solved, std::FILE* out) {
  plan::Plan at_rate = solved;
  at_rate.rate = rate;
  plan::Totals totals = plan::Summarize(at_rate);
  Line(out, plan::FormatText(Tr("Rate: %s %% a year (effective yearly rate %s %%)"),
                             plan::TenDigits(rate).c_str(),
                             plan::TenDigitWords(totals.effective_rate, Tr).c_str()));
}

}  // namespace

void PrintPlanAnswer(Field solve, const plan::Solution& solution, std::FILE* out) {
  if (solution.failure) {
    Line(out, Tr(plan::FailureText(*solution.failure)));
    if (*solution.failure == plan::Failure::kBeyondLimit)
      Line(out, plan::FormatText(Tr("The balance approaches %s yen."),
                                 plan::YenWords(solution.limit, Tr).c_str()));
    return;
  }
  const plan::Plan& solved = solution.solved;
  plan::Totals totals = plan::Summarize(solved);
  switch (solve) {
    case Field::kFinal:
      Line(out,
           plan::FormatText(Tr("Final amount: %s yen"), plan::YenText(solution.value).c_str()));
      break;
    case Field::kPrincipal:
      Line(out, plan::FormatText(Tr("Principal: %s yen"), plan::YenText(solution.value).c_str()));
      break;
    case Field::kDeposit:
      Line(out, plan::FormatText(Tr("Deposit each period: %s yen"),
                                 plan::YenText(solution.value).c_str()));
      break;
    case Field::kRate:
      if (solution.rates.size() > 1) Line(out, Tr("Two rates give this final amount:"));
      for (double rate : solution.rates) PrintRate(rate, solved, out);
      break;
    case Field::kYears:
      PrintYears(solution.value, out);
      Line(out, plan::FormatText(Tr("Periods needed: %s"),
                                 plan::TenDigits(totals.whole_periods).c_str()));
      break;
    default: break;
  }
  Line(out, plan::FormatText(Tr("Paid in: %s yen"), plan::YenWords(totals.paid_in, Tr).c_str()));
  Line(out, plan::FormatText(Tr("Interest: %s yen"), plan::YenWords(totals.interest, Tr).c_str()));
}

std::vector<std::array<std::string, 4>> PlanTableCells(const std::vector<plan::YearRow>& rows) {
  std::vector<std::array<std::string, 4>> cells{
      {Tr("Year"), Tr("Paid in"), Tr("Interest"), Tr("Balance")}};
  for (const plan::YearRow& row : rows)
    cells.push_back({plan::TenDigits(row.year), plan::YenWords(row.paid_in, Tr),
                     plan::YenWords(row.interest, Tr), plan::YenWords(row.balance, Tr)});
  return cells;
}

void PrintPlanTable(const plan::Plan& solved, std::FILE* out) {
  std::vector<std::array<std::string, 4>> cells = PlanTableCells(plan::Table(solved));
  // Widths in columns of the terminal: a UTF-8 lead byte of a Japanese
  // heading (three bytes, two columns) counts two.
  auto width_of = [](const std::string& text) {
    std::size_t width = 0;
    for (unsigned char c : text) width += (c & 0xC0) == 0x80 ? 0 : (c >= 0xE0 ? 2 : 1);
    return width;
  };
  std::array<std::size_t, 4> width{};
  for (const auto& row : cells)
    for (std::size_t c = 0; c < 4; ++c) width[c] = std::max(width[c], width_of(row[c]));
  for (const auto& row : cells) {
    std::string line;
    for (std::size_t c = 0; c < 4; ++c) {
      if (c > 0) line += "  ";
      line.append(width[c] - width_of(row[c]), ' ');
      line += row[c];
    }
    Line(out, line);
  }
}

}  // namespace savings
