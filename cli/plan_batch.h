// `savings plan --batch`: CSV scenarios in, each record solved as the single
// command solves it; CSV out, a record for each record in, in order, each
// in the header's width as it came, with the columns result, result_2,
// error and message added.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/locale_encoding.h"
#include "plan/plan_input.h"

namespace savings {

// A worker's room for the record it answers: its cells, its texts and its
// plan, each used again for the next record.
struct BatchScratch {
  std::vector<std::string_view> cells;
  std::string unquoted;
  std::string lower;
  plan::PlanTexts texts;
  plan::Plan plan;
};

// The header's columns, and the answer of a record under them (the fuzz
// target's, the benchmark's and the workers' way in: const once the
// header is taken, so that threads share it).
class PlanBatch {
 public:
  // Takes the header record (its line end and any byte-order mark
  // removed). False when it is refused: see refusal().
  bool TakeHeader(std::string_view record);
  // Refuses a header longer than `limit` bytes, which is not read.
  void RefuseLongHeader(std::size_t limit);
  const std::string& refusal() const { return refusal_; }

  // The header's own line for the output, its line end included.
  void AppendHeader(std::string_view record, std::string& out) const;
  // The line for one record (its line end removed) appended to `out`;
  // whether the record has an answer.
  bool AnswerRecord(std::string_view record, BatchScratch& scratch, std::string& out) const;
  // The same for a record without a quote whose cells plan::CutPlainRecord
  // has put in scratch.cells.
  bool AnswerCutRecord(std::string_view record, BatchScratch& scratch, std::string& out) const;
  // The line for a record longer than the batch takes.
  void AppendTooLong(std::size_t limit, std::string& out) const;

  std::size_t width() const { return columns_.size(); }

 private:
  // The line of a record whose cells are in scratch.cells; `sound`: its
  // quotes were in place.
  bool AnswerCells(std::string_view record, bool sound, BatchScratch& scratch,
                   std::string& out) const;
  // The row of `cells` in the header's width, with an error and no answer.
  void AppendRefusedRow(const std::vector<std::string_view>& cells, std::string_view code,
                        std::string_view message, std::string& out) const;

  // A column's meaning: a plan field (its plan::Field), or these.
  static constexpr int kSolveColumn = 100;
  static constexpr int kBeginColumn = 101;
  static constexpr int kOtherColumn = 102;
  std::vector<int> columns_;
  std::string refusal_;
};

struct BatchOptions {
  unsigned jobs = 1;   // threads that answer records
  bool quiet = false;  // no line of counts at the end
  // The longest record taken, in bytes; a longer one is answered with the
  // error too_long (the header: refused).
  std::size_t max_record = 1 << 20;
};

// How a batch ended. The exit code: 0 every row answered, 1 a row had no
// answer or the input could not be read or the output written, 2 the
// header was refused. Whole: the input was read to its end and every line
// written (an --output file is then put in place, else left as it was).
struct BatchEnd {
  int exit_code = 0;
  bool whole = false;
};

// The whole batch from `in` to `out`, flushed. Lines on `err` have their
// control bytes escaped as Printable does for `messages`, the messages'
// encoding.
BatchEnd RunPlanBatch(std::FILE* in, std::FILE* out, std::FILE* err, TextEncoding messages,
                      const BatchOptions& options);

// The CPUs this process may run on (its affinity), at least 1.
unsigned UsableCpus();

}  // namespace savings
