// Amounts to the yen with thousands commas, rates to ten digits, years as
// years and months; every sentence through the caller's translator.
#include "plan/plan_answer.h"

#include <algorithm>
#include <cmath>

#include "plan/plan_totals.h"
#include "plan/plan_write.h"

namespace savings::plan {

namespace {

// "10 years and 3 months", "1 year", "5 months".
std::string YearsAndMonths(double whole, double months, Translate translate) {
  std::string years_text = whole == 1 ? std::string(translate("1 year"))
                                      : FormatText(translate("%s years"), TenDigits(whole).c_str());
  std::string months_text = months == 1
                                ? std::string(translate("1 month"))
                                : FormatText(translate("%s months"), TenDigits(months).c_str());
  // Tested before the years, so that no time at all reads "0 years" and not "0 months".
  if (months == 0) return years_text;
  if (whole == 0) return months_text;
  return FormatText(translate("%s and %s"), years_text.c_str(), months_text.c_str());
}

// A count with thousands commas where it is whole ("31,536,000"), to ten
// digits where it is not.
std::string CountText(double count) {
  return count == std::floor(count) ? YenText(count) : TenDigits(count);
}

// The time the whole periods needed take, and the exact time beside it
// where it is not the same: in years and months where a period is a whole
// number of months (1, 2, 3, 4, 6 or 12 a year), in years otherwise.
std::vector<std::string> YearsLines(double exact, const Plan& solved, double whole_periods,
                                    Translate translate) {
  std::string time;
  // `per_year` must not be zero here. 4 divides 12, so 7 periods are 7 · 3 = 21 months, "1 year
  // and 9 months"; 52 does not, so 130 periods are 130 / 52 = "2.5 years".
  if (12 % solved.per_year == 0) {
    double months_a_period = 12.0 / solved.per_year;
    double months = whole_periods * months_a_period;
    time = YearsAndMonths(std::floor(months / 12), std::fmod(months, 12), translate);
  } else {
    time = FormatText(translate("%s years"), TenDigits(whole_periods / solved.per_year).c_str());
  }
  std::string periods = whole_periods == 1
                            ? std::string(translate("1 period"))
                            : FormatText(translate("%s periods"), CountText(whole_periods).c_str());
  std::vector<std::string> lines{
      FormatText(translate("Time needed: %s (%s)"), time.c_str(), periods.c_str())};
  // 3 years at one period a year is exactly 3 periods and adds no line; 3.4 years at 12 a year is
  // 40.8 against 41 whole ones, so the exact time is shown.
  if (exact * solved.per_year != whole_periods)
    lines.push_back(FormatText(translate("Exact time: %s years"), TenDigits(exact).c_str()));
  return lines;
}

// An amount to the sen where it is not a whole number of yen: "41,174.77".
std::string SenText(double amount) {
  // Rounded to the sen once, and both parts are cut from that: 41174.77 gives 4117477, then 77 and
  // 41,174. 99.999 gives 10000, with no sen left over, and is written as whole yen.
  double sen = std::nearbyint(amount * 100);
  double cents = std::fabs(std::fmod(sen, 100));
  if (cents == 0) return YenText(amount);
  std::string whole = YenText(std::fabs(std::trunc(sen / 100)));
  // The sign comes from `sen`, since the whole part has lost its own: -0.5 has a whole part of 0
  // and must still read "-0.50". Two places keep 5 sen as ".05".
  return FormatText("%s%s.%02d", sen < 0 ? "-" : "", whole.c_str(), static_cast<int>(cents));
}

// What the paid in counts: the principal and how many deposits of how much.
std::string PaidInLine(const Plan& carried, const AnswerTotals& totals, Translate translate) {
  std::string paid = YenWords(totals.paid_in, translate);
  double deposit = Nearest(carried.deposit);
  // Both are tested because `totals.deposits` can count periods in a plan that deposits nothing: a
  // three-year answer would otherwise read "3 deposits of 0 yen".
  if (deposit == 0 || totals.deposits == 0)
    return FormatText(translate("Paid in: %s yen"), paid.c_str());
  std::string count = CountText(totals.deposits), each = SenText(deposit);
  if (Sign(carried.principal) == 0)
    return FormatText(translate("Paid in: %s yen (%s deposits of %s yen)"), paid.c_str(),
                      count.c_str(), each.c_str());
  return FormatText(translate("Paid in: %s yen (the principal and %s deposits of %s yen)"),
                    paid.c_str(), count.c_str(), each.c_str());
}

// The rate goes into a copy, as `solved` holds a single rate and a solution may have two;
// Summarize then gives each its own effective rate.
std::string RateLine(double rate, const Plan& solved, Translate translate) {
  Plan at_rate = solved;
  at_rate.rate = rate;
  Totals totals = Summarize(at_rate);
  return FormatText(translate("Rate: %s %% a year (effective yearly rate %s %%)"),
                    TenDigits(rate).c_str(),
                    TenDigitWords(totals.effective_rate, translate).c_str());
}

}  // namespace

std::string DepositName(std::uint32_t per_year, Translate translate) {
  switch (per_year) {
    case 1: return translate("Deposit each year");
    case 2: return translate("Deposit each half-year");
    case 12: return translate("Deposit each month");
    default: break;
  }
  return FormatText(translate("Deposit %s times a year"), TenDigits(per_year).c_str());
}

// The lines keep one order: the answer, what was paid in, the balance for a years answer, the
// interest. A failure returns before `solution.solved` is read, with its reason, then the limit
// for kBeyondLimit, then the hint on signs if SignHint gives one.
std::vector<std::string> AnswerLines(Unknown solve, const Solution& solution, Translate translate) {
  std::vector<std::string> lines;
  if (solution.failure) {
    lines.emplace_back(translate(FailureText(*solution.failure)));
    if (*solution.failure == Failure::kBeyondLimit)
      lines.push_back(FormatText(translate("The balance approaches %s yen."),
                                 YenWords(solution.limit, translate).c_str()));
    if (const char* hint = SignHint(solve, solution)) lines.emplace_back(translate(hint));
    return lines;
  }
  const Plan& solved = solution.solved;
  AnswerTotals totals = TotalsOf(solve, solution);
  std::string value = YenText(solution.value);
  switch (solve) {
    case Unknown::kFinal:
      lines.push_back(FormatText(translate("Final amount: %s yen"), value.c_str()));
      break;
    case Unknown::kPrincipal:
      lines.push_back(FormatText(translate("Principal: %s yen"), value.c_str()));
      break;
    case Unknown::kDeposit:
      lines.push_back(FormatText(translate("%s: %s yen"),
                                 DepositName(solved.per_year, translate).c_str(), value.c_str()));
      break;
    case Unknown::kRate:
      if (solution.rates.size() > 1)
        lines.emplace_back(translate("Two rates give this final amount:"));
      for (double rate : solution.rates) lines.push_back(RateLine(rate, solved, translate));
      break;
    case Unknown::kYears:
      // For a years answer `totals.deposits` is the number of whole periods needed, counted even
      // when the deposit is 0.
      for (std::string& line : YearsLines(solution.value, solved, totals.deposits, translate))
        lines.push_back(std::move(line));
      break;
  }
  lines.push_back(PaidInLine(CarriedOut(solve, solution), totals, translate));
  // The time is made up of whole periods, so the balance reached can pass the final amount asked
  // for and has a line of its own.
  if (solve == Unknown::kYears)
    lines.push_back(
        FormatText(translate("Balance then: %s yen"), YenWords(totals.balance, translate).c_str()));
  lines.push_back(
      FormatText(translate("Interest: %s yen"), YenWords(totals.interest, translate).c_str()));
  return lines;
}

std::vector<TableRowCells> TableCells(const std::vector<YearRow>& rows, Translate translate) {
  std::vector<TableRowCells> cells{
      {translate("Year"), translate("Paid in"), translate("Interest"), translate("Balance")}};
  // Paid in and interest are the year's own, the balance is the running one: 1,000 at 10 % gives
  // 1,000, 100, 1,100, then 0, 110, 1,210.
  for (const YearRow& row : rows)
    cells.push_back({TenDigits(row.year), YenWords(row.paid_in, translate),
                     YenWords(row.interest, translate), YenWords(row.balance, translate)});
  return cells;
}

// Two passes: first the widest cell of each column over all rows, headings included, then the
// lines. No rows give no lines.
std::vector<std::string> TableLines(const std::vector<TableRowCells>& cells) {
  // Widths in columns of the terminal: a UTF-8 lead byte of a Japanese
  // heading (three bytes, two columns) counts two.
  auto width_of = [](const std::string& text) {
    std::size_t width = 0;
    // The char must be unsigned for these comparisons to hold. "年" is E5 B9 B4: 2 for the lead
    // byte, 0 for each byte that continues it. A two-byte letter counts 1.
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
      // The padding is counted in columns, not bytes. The unsigned subtraction cannot wrap, as
      // `width[c]` is the largest width over these same rows.
      line.append(width[c] - width_of(row[c]), ' ');
      line += row[c];
    }
  }
  return lines;
}

}  // namespace savings::plan
