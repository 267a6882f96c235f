// CSV as spreadsheets and data tools write it (RFC 4180: records end in
// CR LF or LF, the last one perhaps in nothing; a quoted cell holds commas,
// "" for a quote and line breaks), read record by record from bytes that
// arrive in blocks, and written back: the batch's reader and writer and the
// year table of `--csv` and the page. Numbers are written as plain decimals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "plan/savings_plan.h"

namespace savings::plan {

// Finds where records end in bytes given a block at a time. A quote opens
// a quoted cell only at the start of a cell; elsewhere it is a character
// (the cell reader calls it out of place). The state between blocks is
// kept, so that a block may end anywhere, inside a quoted cell too.
class CsvRecordEnds {
 public:
  // The bytes to look in next, which continue those before them from where
  // the last Next stopped (the end of the last bytes, or a record's end).
  void Look(std::string_view data);
  // The offset in the bytes just past the next record's '\n', or npos when
  // they end inside a record.
  std::size_t Next();

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
  std::size_t quote_ = 0;  // the next quote at or after pos_, or npos
  bool quoted_ = false;
  bool quote_pending_ = false;  // a quote in a quoted cell ended the last block
  char before_ = '\n';          // the byte before the bytes looked in
};

// A record's cells, its line end already removed: each a view of `record`
// or, for a quoted cell with "" in it, of `unquoted`, which the call fills.
// False when a quote was out of place (inside a cell that does not begin
// with one, or after a closing one) or a quoted cell is not closed; the
// cells are then read as well as they can be, such a quote kept as a
// character.
bool ReadCsvRecord(std::string_view record, std::vector<std::string_view>& cells,
                   std::string& unquoted);

// The first record of `bytes`, which hold no quote, cut at its commas
// into `cells` in the same pass that finds its end: what ReadCsvRecord
// gives of that record without its LF and a CR before it (or before the
// end). The offset just past its line feed, or the size of `bytes` when
// there is none.
std::size_t CutPlainRecord(std::string_view bytes, std::vector<std::string_view>& cells);

// `cell` appended to `out` as a CSV cell: quoted when it holds a comma, a
// quote, CR or LF.
void AppendCsvCell(std::string& out, std::string_view cell);

// The shortest decimal that reads back as `value`, in plain digits: never
// an exponent, never a thousands separator ("5000000", "0.0000001");
// nothing for an infinity or a NaN, so that such a figure's cell is empty.
void AppendPlainNumber(std::string& out, double value);
std::string PlainNumber(double value);

// The year table as CSV: a header "year,paid_in,interest,balance", then one
// row a year, LF-ended, numbers plain.
std::string TableCsv(const Plan& solved);
// The same of rows already made by Table.
std::string TableCsv(const std::vector<YearRow>& rows);

}  // namespace savings::plan
