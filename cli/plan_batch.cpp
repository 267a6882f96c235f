// CSV as RFC 4180 writes it, one record a line: cells split at commas,
// quoted cells with "" for a quote. Rows are solved through the same
// ReadPlan and plan::Solve as the single command, and the result written in
// the shortest text that reads back as the same double.
#include "cli/plan_batch.h"

#include "cli/printable.h"
#include "plan/plan_csv.h"
#include "plan/plan_input.h"
#include "plan/plan_text.h"

namespace savings {

namespace {

using plan::Field;

// Splits `line` into `cells`; quoted cells that hold "" are unescaped into
// `store`. False for a quote out of place.
bool SplitCsv(std::string_view line, std::vector<std::string_view>& cells,
              std::deque<std::string>& store) {
  cells.clear();
  store.clear();
  std::size_t pos = 0;
  for (;;) {
    if (pos < line.size() && line[pos] == '"') {
      std::size_t start = ++pos;
      bool escaped = false;
      for (;; ++pos) {
        if (pos >= line.size()) return false;
        if (line[pos] != '"') continue;
        if (pos + 1 < line.size() && line[pos + 1] == '"') {
          escaped = true;
          ++pos;
          continue;
        }
        break;
      }
      std::string_view quoted = line.substr(start, pos - start);
      if (escaped) {
        std::string& text = store.emplace_back();
        for (std::size_t i = 0; i < quoted.size(); ++i) {
          text += quoted[i];
          if (quoted[i] == '"') ++i;
        }
        quoted = text;
      }
      cells.push_back(quoted);
      ++pos;
      if (pos == line.size()) return true;
      if (line[pos] != ',') return false;
      ++pos;
      continue;
    }
    std::size_t comma = line.find(',', pos);
    std::string_view cell = line.substr(pos, comma == std::string_view::npos ? comma : comma - pos);
    if (cell.find('"') != std::string_view::npos) return false;
    cells.push_back(cell);
    if (comma == std::string_view::npos) return true;
    pos = comma + 1;
  }
}

// "code: what", the error cell of a row.
std::string RowError(std::string_view code, std::string_view field, std::string_view what) {
  std::string text(code);
  text += field;
  text += ": ";
  text += what;
  return text;
}

}  // namespace

bool PlanBatch::TakeLine(std::string_view line, std::string& out) {
  if (!refusal_.empty()) return false;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (plan::Trim(line).empty()) return true;
  if (columns_.empty()) {
    if (!TakeHeader(line)) return false;
    out += line;
    out += ",result,error\n";
    return true;
  }
  TakeRow(line, out);
  return true;
}

bool PlanBatch::TakeHeader(std::string_view line) {
  if (!SplitCsv(line, cells_, unquoted_)) {
    refusal_ = "the header is not CSV";
    return false;
  }
  for (std::string_view cell : cells_) {
    std::string_view name = plan::Trim(cell);
    int column;
    if (name == "solve") {
      column = kSolveColumn;
    } else if (name == "begin") {
      column = kBeginColumn;
    } else if (std::optional<Field> field = plan::FieldOfName(name)) {
      column = static_cast<int>(*field);
    } else {
      refusal_ = "unknown column \"" + std::string(name) +
                 "\" (the columns: solve, principal, deposit, rate, years, final, per_year, "
                 "begin, tax)";
      columns_.clear();
      return false;
    }
    for (int earlier : columns_) {
      if (earlier == column) {
        refusal_ = "column \"" + std::string(name) + "\" named twice";
        columns_.clear();
        return false;
      }
    }
    columns_.push_back(column);
  }
  return true;
}

void PlanBatch::TakeRow(std::string_view line, std::string& out) {
  double result = 0;
  std::string error;
  Field solve = Field::kFinal;
  PlanTexts texts;
  if (!SplitCsv(line, cells_, unquoted_)) {
    error = "bad_row: a quote out of place";
  } else if (cells_.size() != columns_.size()) {
    error = "bad_row: " + std::to_string(cells_.size()) + " cells where the header has " +
            std::to_string(columns_.size());
  }
  for (std::size_t c = 0; error.empty() && c < columns_.size(); ++c) {
    std::string_view cell = plan::Trim(cells_[c]);
    if (cell.empty()) continue;
    if (columns_[c] == kSolveColumn) {
      std::optional<Field> field = plan::FieldOfName(cell);
      if (!field || *field == Field::kPerYear || *field == Field::kTax)
        error = "bad_solve: say final, principal, deposit, rate or years";
      else
        solve = *field;
    } else if (columns_[c] == kBeginColumn) {
      std::optional<bool> begin = plan::ReadBegin(cell);
      if (!begin)
        error = "bad_begin: 1, true, yes or begin; 0, false, no or end";
      else
        texts.begin = *begin;
    } else {
      texts.fields[static_cast<std::size_t>(columns_[c])] = cell;
    }
  }
  if (error.empty()) {
    auto read = ReadPlan(solve, texts);
    if (const auto* refused = std::get_if<PlanInputError>(&read)) {
      const char* name = plan::FieldName(refused->field);
      error = refused->missing
                  ? RowError("missing_", name,
                             "needed to solve for " + std::string(plan::FieldName(solve)))
                  : RowError("bad_", name, refused->hint);
    } else {
      plan::Solution solution = plan::Solve(std::get<plan::Plan>(read), solve);
      if (solution.failure)
        error = RowError(plan::FailureName(*solution.failure), "",
                         plan::FailureText(*solution.failure));
      else
        result = solution.value;
    }
  }
  if (!error.empty()) any_row_failed_ = true;
  out += line;
  out += ',';
  if (error.empty()) plan::AppendShortestText(out, result);
  out += ',';
  plan::AppendCsvCell(out, error);
  out += '\n';
}

int RunPlanBatch(std::FILE* in, std::FILE* out, std::FILE* err, TextEncoding messages) {
  PlanBatch batch;
  std::string buffer, output;
  std::vector<char> chunk(1 << 20);
  bool refused = false;
  auto flush = [&] {
    std::fwrite(output.data(), 1, output.size(), out);
    output.clear();
  };
  for (;;) {
    std::size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
    buffer.append(chunk.data(), got);
    std::size_t start = 0;
    for (std::size_t end; !refused && (end = buffer.find('\n', start)) != std::string::npos;
         start = end + 1) {
      refused = !batch.TakeLine(std::string_view(buffer).substr(start, end - start), output);
    }
    buffer.erase(0, start);
    if (output.size() >= (1 << 20)) flush();
    if (got == 0 || refused) break;
  }
  if (!refused && std::ferror(in)) {
    // What was read is answered; the rest did not arrive.
    flush();
    std::fputs("savings: --batch: cannot read standard input\n", err);
    return 1;
  }
  if (!refused && !buffer.empty()) refused = !batch.TakeLine(buffer, output);
  flush();
  if (refused || !batch.has_header()) {
    std::string why = refused ? batch.refusal() : "the CSV needs a header line";
    std::fprintf(err, "savings: --batch: %s\n", Printable(why, messages).c_str());
    return 2;
  }
  return batch.any_row_failed() ? 1 : 0;
}

}  // namespace savings
