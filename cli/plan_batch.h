// `savings plan --batch`: CSV scenarios in, one line a row, each solved as
// the single command solves it; CSV out, each row as it came with the
// columns result and error added.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/locale_encoding.h"

namespace savings {

// The reader and writer of a batch, line by line (the fuzz target's and
// the tests' way in).
class PlanBatch {
 public:
  // Takes one line, its end already removed, and appends what it gives to
  // `out`. False once the header has been refused (see refusal()); then no
  // line is taken any more.
  bool TakeLine(std::string_view line, std::string& out);

  // Whether a header was read; what was wrong with it; whether a row had
  // no result.
  bool has_header() const { return !columns_.empty(); }
  const std::string& refusal() const { return refusal_; }
  bool any_row_failed() const { return any_row_failed_; }

 private:
  bool TakeHeader(std::string_view line);
  void TakeRow(std::string_view line, std::string& out);

  // A column's meaning: a plan field (its plan::Field), or these.
  static constexpr int kSolveColumn = 100;
  static constexpr int kBeginColumn = 101;
  std::vector<int> columns_;
  std::string refusal_;
  bool any_row_failed_ = false;
  std::vector<std::string_view> cells_;
  std::deque<std::string> unquoted_;
};

// The whole batch from `in` to `out`: 0 every row answered, 1 a row had no
// answer or the input could not be read, 2 the header was refused (one
// line on `err`, its control bytes escaped as Printable does for
// `messages`, the messages' encoding).
int RunPlanBatch(std::FILE* in, std::FILE* out, std::FILE* err, TextEncoding messages);

}  // namespace savings
