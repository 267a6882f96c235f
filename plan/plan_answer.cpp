// Amounts to the yen with thousands commas, rates to ten digits, years as
// years and months; every sentence through the caller's translator.
#include "plan/plan_answer.h"

#include <algorithm>
#include <cmath>

#include "plan/plan_text.h"

namespace savings::plan {

namespace {

// "10 years and 3 months", "1 year", "5 months".
std::string YearsAndMonths(double whole, double months, Translate translate) {
  std::string years_text = whole == 1 ? std::string(translate("1 year"))
                                      : FormatText(translate("%s years"), TenDigits(whole).c_str());
  std::string months_text = months == 1
                                ? std::string(translate("1 month"))
                                : FormatText(translate("%s months"), TenDigits(months).c_str());
  if (months == 0) return years_text;
  if (whole == 0) return months_text;
  return FormatText(translate("%s and %s"), years_text.c_str(), months_text.c_str());
}

std::string YearsLine(double years, Translate translate) {
  double whole = std::floor(years);
  double months = std::nearbyint((years - whole) * 12);
  if (months == 12) {
    whole += 1;
    months = 0;
  }
  return FormatText(translate("Years: %s (%s)"), TenDigits(years).c_str(),
                    YearsAndMonths(whole, months, translate).c_str());
}

std::string RateLine(double rate, const Plan& solved, Translate translate) {
  Plan at_rate = solved;
  at_rate.rate = rate;
  Totals totals = Summarize(at_rate);
  return FormatText(translate("Rate: %s %% a year (effective yearly rate %s %%)"),
                    TenDigits(rate).c_str(),
                    TenDigitWords(totals.effective_rate, translate).c_str());
}

}  // namespace

std::vector<std::string> AnswerLines(Field solve, const Solution& solution, Translate translate) {
  std::vector<std::string> lines;
  if (solution.failure) {
    lines.emplace_back(translate(FailureText(*solution.failure)));
    if (*solution.failure == Failure::kBeyondLimit)
      lines.push_back(FormatText(translate("The balance approaches %s yen."),
                                 YenWords(solution.limit, translate).c_str()));
    return lines;
  }
  const Plan& solved = solution.solved;
  Totals totals = Summarize(solved);
  std::string value = YenText(solution.value);
  switch (solve) {
    case Field::kFinal:
      lines.push_back(FormatText(translate("Final amount: %s yen"), value.c_str()));
      break;
    case Field::kPrincipal:
      lines.push_back(FormatText(translate("Principal: %s yen"), value.c_str()));
      break;
    case Field::kDeposit:
      lines.push_back(FormatText(translate("Deposit each period: %s yen"), value.c_str()));
      break;
    case Field::kRate:
      if (solution.rates.size() > 1)
        lines.emplace_back(translate("Two rates give this final amount:"));
      for (double rate : solution.rates) lines.push_back(RateLine(rate, solved, translate));
      break;
    case Field::kYears:
      lines.push_back(YearsLine(solution.value, translate));
      lines.push_back(
          FormatText(translate("Periods needed: %s"), TenDigits(totals.whole_periods).c_str()));
      break;
    default: break;
  }
  lines.push_back(
      FormatText(translate("Paid in: %s yen"), YenWords(totals.paid_in, translate).c_str()));
  lines.push_back(
      FormatText(translate("Interest: %s yen"), YenWords(totals.interest, translate).c_str()));
  return lines;
}

std::vector<TableRowCells> TableCells(const std::vector<YearRow>& rows, Translate translate) {
  std::vector<TableRowCells> cells{
      {translate("Year"), translate("Paid in"), translate("Interest"), translate("Balance")}};
  for (const YearRow& row : rows)
    cells.push_back({TenDigits(row.year), YenWords(row.paid_in, translate),
                     YenWords(row.interest, translate), YenWords(row.balance, translate)});
  return cells;
}

std::vector<std::string> TableLines(const std::vector<TableRowCells>& cells) {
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
  std::vector<std::string> lines;
  for (const auto& row : cells) {
    std::string& line = lines.emplace_back();
    for (std::size_t c = 0; c < 4; ++c) {
      if (c > 0) line += "  ";
      line.append(width[c] - width_of(row[c]), ' ');
      line += row[c];
    }
  }
  return lines;
}

}  // namespace savings::plan
