// The whole of `savings plan --batch` over any bytes, with a short record
// limit so that records too long are met. Checked, with a reading of the
// output written here apart from the batch's reader: unless the header is
// refused, the output is a rectangle (every record has the header's cells
// and the four added ones) and a result is a plain decimal that reads back
// (never a NaN); and the same bytes answered by two worker threads give
// the same output and exit code as answered on the main thread alone.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/plan_batch.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// RFC 4180 records, a character at a time: a quote opens a cell only at its
// start.
std::vector<std::vector<std::string>> Records(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> cells{""};
  bool quoted = false, cell_start = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c != '"') {
        cells.back() += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        cells.back() += c;
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    if (c == '"' && cell_start) {
      quoted = true;
      cell_start = false;
    } else if (c == ',') {
      cells.emplace_back();
      cell_start = true;
    } else if (c == '\n') {
      records.push_back(cells);
      cells.assign(1, "");
      cell_start = true;
    } else {
      cells.back() += c;
      cell_start = false;
    }
  }
  Check(!quoted);
  Check(cells.size() == 1 && cells[0].empty());  // the output ends every record
  return records;
}

struct Batched {
  savings::BatchEnd end;
  std::string output;
};

Batched Batch(std::string input, unsigned jobs) {
  std::FILE* in = fmemopen(input.data(), input.size() + (input.empty() ? 1 : 0), "rb");
  if (input.empty()) std::fgetc(in);  // fmemopen wants a size above 0: read it empty
  char* out_bytes = nullptr;
  std::size_t out_size = 0;
  std::FILE* out = open_memstream(&out_bytes, &out_size);
  std::FILE* err = std::fopen("/dev/null", "w");
  savings::BatchOptions options;
  options.quiet = true;
  options.max_record = 64;
  options.jobs = jobs;
  Batched batched;
  batched.end = savings::RunPlanBatch(in, out, err, savings::TextEncoding::kUtf8, options);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  batched.output.assign(out_bytes, out_size);
  std::free(out_bytes);
  return batched;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  Batched one = Batch(input, 1);
  Batched two = Batch(input, 2);
  Check(two.output == one.output && two.end.exit_code == one.end.exit_code &&
        two.end.whole == one.end.whole);
  savings::BatchEnd batch_end = one.end;
  int code = batch_end.exit_code;
  const std::string& output = one.output;
  Check(code == 0 || code == 1 || code == 2);
  Check(batch_end.whole == (code != 2));
  if (code == 2) {
    Check(output.empty());
    return 0;
  }
  auto records = Records(output);
  Check(!records.empty());
  std::size_t width = records[0].size();
  Check(width >= 5);
  for (std::size_t r = 1; r < records.size(); ++r) {
    Check(records[r].size() == width);
    const std::string& result = records[r][width - 4];
    if (result.empty()) continue;
    Check(result.find_first_of("eE,") == std::string::npos);
    char* end = nullptr;
    double value = std::strtod(result.c_str(), &end);
    Check(end == result.c_str() + result.size() && std::isfinite(value));
  }
  return 0;
}
