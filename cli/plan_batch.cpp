// The header's columns and each record's line. Rows are solved through the
// same ReadPlan and plan::Solve as the single command.
#include "cli/plan_batch.h"

#include <algorithm>

#include "plan/plan_csv.h"
#include "plan/plan_input.h"
#include "plan/plan_read.h"

namespace savings {

namespace {

using plan::Field;

// Both line endings must fill these four columns: an answer adds a value, perhaps a second one and
// two empty cells, a refusal two empty cells, a code and a message.
constexpr std::string_view kAddedColumns = ",result,result_2,error,message";

// The names of the columns the batch reads.
constexpr std::string_view kKnownNames[] = {"solve", "principal", "deposit", "rate", "years",
                                            "final", "per_year",  "begin",   "tax"};

// Only A to Z change, so bytes outside ASCII pass through. Callers hand in the scratch string so
// that its capacity is used again.
void Lower(std::string_view text, std::string& lower) {
  lower.assign(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// Edits (a character added, dropped, changed, or two swapped) from `a` to
// `b`, counted up to `limit` + 1.
std::size_t Edits(std::string_view a, std::string_view b, std::size_t limit) {
  // One edit changes the length by at most one, so a wider gap settles the matter without the
  // table.
  if (a.size() > b.size() + limit || b.size() > a.size() + limit) return limit + 1;
  // Three rows of the distance table are enough: `row` is for one character of `a` fewer than
  // `next`, and `before` for two fewer, which only the swap case looks at.
  std::vector<std::size_t> before(b.size() + 1), row(b.size() + 1), next(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    next[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + cost});
      // A swap costs one edit instead of two changes: "raet" against "rate" gives 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        next[j] = std::min(next[j], before[j - 2] + 1);
    }
    // The rows rotate without copying. `next` is left with stale numbers, but the next pass writes
    // each of its cells before reading it.
    before.swap(row);
    row.swap(next);
  }
  return row[b.size()];
}

// Whether `a` is `b` with two neighbouring letters swapped.
bool Swapped(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  // The bound on i + 1 turns away equal strings, where i has reached the end, and keeps substr(i +
  // 2) within range.
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
         a.substr(i + 2) == b.substr(i + 2);
}

// The known name that `name` looks like a misspelling of, if any: one edit
// from a name of five letters or more, two from one of seven or more; a
// shorter name (rate, tax) only by a letter added, dropped or swapped, so
// that "date" stays a column of its own.
std::string_view LooksLike(std::string_view name) {
  // The first name within its limit wins, in the order of the list, even if a later one is nearer.
  for (std::string_view known : kKnownNames) {
    std::size_t limit = known.size() >= 7 ? 2 : 1;
    if (Edits(name, known, limit) > limit) continue;
    // "date" is one edit from "rate" but of the same length and no swap, so it is passed over;
    // "rates" and "raet" are both taken for "rate".
    if (known.size() < 5 && name.size() == known.size() && !Swapped(name, known)) continue;
    return known;
  }
  return {};
}

// A comma goes before a digit when the digits left, itself included, are a multiple of three:
// 1048576 has 6 left at the second digit and 3 at the fifth, giving "1,048,576".
std::string WithCommas(std::size_t value) {
  std::string digits = std::to_string(value), text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// "12.0", as spreadsheets write a whole number, read as "12".
std::string_view WholePart(std::string_view cell) {
  std::size_t point = cell.find('.');
  // A cell that begins with the point, such as ".0", stays whole, so the result is never empty for
  // a cell that had text.
  if (point == std::string_view::npos || point == 0) return cell;
  if (cell.find_first_not_of('0', point + 1) != std::string_view::npos) return cell;
  return cell.substr(0, point);
}

// The added cells of a row without an answer: no result, the error.
void AppendError(std::string& out, std::string_view code, std::string_view message) {
  out += ",,,";
  // The code is written unquoted, so it must hold no comma, quote or line end; the message may, as
  // it goes through AppendCsvCell.
  out += code;
  out += ',';
  plan::AppendCsvCell(out, message);
  out += '\n';
}

}  // namespace

bool PlanBatch::TakeHeader(std::string_view record) {
  BatchScratch scratch;
  if (!plan::ReadCsvRecord(record, scratch.cells, scratch.unquoted)) {
    refusal_ = "the header is not CSV: a quote out of place";
    return false;
  }
  columns_.clear();
  for (std::string_view cell : scratch.cells) {
    Lower(plan::Trim(cell), scratch.lower);
    // This view is into scratch.lower and holds only until the next cell is lowered.
    std::string_view name = scratch.lower;
    int column = kOtherColumn;
    if (name == "solve") {
      column = kSolveColumn;
    } else if (name == "begin") {
      column = kBeginColumn;
    } else if (std::optional<Field> field = plan::FieldOfName(name)) {
      column = static_cast<int>(*field);
    } else if (std::string_view known = LooksLike(name); !known.empty()) {
      refusal_ = "unknown column \"" + std::string(plan::Trim(cell)) + "\": is it \"" +
                 std::string(known) + "\"?";
      columns_.clear();
      return false;
    }
    // Unrecognised columns may repeat, but a second "Rate" beside "rate" is refused, since both
    // would fill the same field.
    if (column != kOtherColumn && std::count(columns_.begin(), columns_.end(), column) > 0) {
      refusal_ = "column \"" + std::string(name) + "\" named twice";
      columns_.clear();
      return false;
    }
    columns_.push_back(column);
  }
  return true;
}

void PlanBatch::AppendHeader(std::string_view record, std::string& out) const {
  out += record;
  out += kAddedColumns;
  out += '\n';
}

// With three columns, two cells become "a,b," and five are cut to the first three, so the added
// columns still line up with the header.
void PlanBatch::AppendRefusedRow(const std::vector<std::string_view>& cells, std::string_view code,
                                 std::string_view message, std::string& out) const {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (c > 0) out += ',';
    if (c < cells.size()) plan::AppendCsvCell(out, cells[c]);
  }
  AppendError(out, code, message);
}

void PlanBatch::RefuseLongHeader(std::size_t limit) {
  refusal_ = "the header is longer than " + WithCommas(limit) + " bytes";
}

void PlanBatch::AppendTooLong(std::size_t limit, std::string& out) const {
  AppendRefusedRow({}, "too_long", "a record longer than " + WithCommas(limit) + " bytes", out);
}

bool PlanBatch::AnswerRecord(std::string_view record, BatchScratch& scratch,
                             std::string& out) const {
  // A failed read is not refused here: AnswerCells tests for a blank line and the cell count
  // first, so those errors take precedence over bad_quote.
  bool sound = plan::ReadCsvRecord(record, scratch.cells, scratch.unquoted);
  return AnswerCells(record, sound, scratch, out);
}

bool PlanBatch::AnswerCutRecord(std::string_view record, BatchScratch& scratch,
                                std::string& out) const {
  return AnswerCells(record, true, scratch, out);
}

bool PlanBatch::AnswerCells(std::string_view record, bool sound, BatchScratch& scratch,
                            std::string& out) const {
  std::vector<std::string_view>& cells = scratch.cells;
  if (plan::Trim(record).empty()) {
    cells.clear();
    AppendRefusedRow(cells, "blank", "a blank line", out);
    return false;
  }
  // Past this check cells[c] and columns_[c] can be indexed together.
  if (cells.size() != columns_.size()) {
    AppendRefusedRow(cells, "bad_row",
                     std::to_string(cells.size()) + " cells where the header has " +
                         std::to_string(columns_.size()),
                     out);
    return false;
  }
  if (!sound) {
    AppendRefusedRow(cells, "bad_quote", "a quote out of place", out);
    return false;
  }
  std::string code, message;
  // Both texts are copied because some callers pass temporary strings.
  auto refuse = [&](std::string_view what, std::string_view why) {
    code = what;
    message = why;
  };
  plan::Unknown solve = plan::Unknown::kFinal;
  plan::PlanTexts& texts = scratch.texts;
  // The scratch still holds the previous record's texts; without this an empty cell would take
  // that record's value.
  for (std::optional<std::string_view>& text : texts.fields) text.reset();
  texts.begin = false;
  // The loop stops at the first refusal, so the leftmost bad solve or begin cell is the one
  // reported.
  for (std::size_t c = 0; code.empty() && c < columns_.size(); ++c) {
    std::string_view cell = plan::Trim(cells[c]);
    int column = columns_[c];
    // An empty cell counts as if its column were absent: an empty solve leaves the default, final.
    if (cell.empty() || column == kOtherColumn) continue;
    if (column == kSolveColumn) {
      std::optional<plan::Unknown> unknown = plan::UnknownOfName(cell);
      if (!unknown) {
        Lower(cell, scratch.lower);
        unknown = plan::UnknownOfName(scratch.lower);
      }
      if (!unknown)
        refuse("bad_solve", "say final, principal, deposit, rate or years");
      else
        solve = *unknown;
    } else if (column == kBeginColumn) {
      std::optional<bool> begin = plan::ReadBegin(cell);
      if (!begin) {
        Lower(cell, scratch.lower);
        begin = plan::ReadBegin(scratch.lower);
      }
      if (!begin)
        refuse("bad_begin", "1, true, yes or begin; 0, false, no or end");
      else
        texts.begin = *begin;
    } else {
      if (column == static_cast<int>(Field::kPerYear)) cell = WholePart(cell);
      // The text is a view, so the record and scratch.unquoted must stay unchanged until ReadPlan
      // is done.
      texts.fields[static_cast<std::size_t>(column)] = cell;
    }
  }
  if (code.empty()) {
    if (std::optional<plan::PlanInputError> refused = plan::ReadPlan(solve, texts, scratch.plan)) {
      const char* name = plan::FieldName(refused->field);
      if (refused->missing)
        refuse(std::string("missing_") + name,
               "needed to solve for " + std::string(plan::FieldName(solve)));
      else
        refuse(std::string("bad_") + name, refused->hint);
    } else {
      plan::Solution solution = plan::Solve(scratch.plan, solve);
      if (!solution.failure) {
        out += record;
        out += ',';
        plan::AppendPlainNumber(out, solution.value);
        out += ',';
        // When solving gives two different rates, the one not already in result goes to result_2.
        // No separator is written between rates, so at most one may differ from the value.
        for (double rate : solution.rates)
          if (rate != solution.value) plan::AppendPlainNumber(out, rate);
        out += ",,\n";
        return true;
      }
      refuse(plan::FailureName(*solution.failure), plan::FailureText(*solution.failure));
    }
  }
  // The width is known to be right here, so the record is repeated byte for byte, not rebuilt from
  // its cells as in AppendRefusedRow.
  out += record;
  AppendError(out, code, message);
  return false;
}

}  // namespace savings
