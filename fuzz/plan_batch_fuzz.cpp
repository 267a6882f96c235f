// The batch reader of `savings plan --batch` over any bytes, cut into lines
// as the command cuts them. Checked: once a header is taken, every line that
// is not blank gives exactly one line out, that line begins with the line
// that came in, and a result is a number that reads back (never a NaN).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/plan_batch.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

bool Blank(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  savings::PlanBatch batch;
  for (std::size_t start = 0; start <= input.size();) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(start, end - start);
    start = end + 1;
    bool had_header = batch.has_header();
    std::string out;
    if (!batch.TakeLine(line, out)) {
      Check(out.empty() && !batch.refusal().empty());
      break;
    }
    if (Blank(line)) {
      Check(out.empty());
      continue;
    }
    Check(!out.empty() && out.back() == '\n');
    Check(out.find('\n') == out.size() - 1);
    std::string_view taken = line;
    if (!taken.empty() && taken.back() == '\r') taken.remove_suffix(1);
    Check(std::string_view(out).substr(0, taken.size()) == taken);
    if (!had_header) continue;
    // ",result,error" after the line: a result is a finite number.
    std::string_view rest = std::string_view(out).substr(taken.size() + 1);
    std::string result(rest.substr(0, rest.find(',')));
    if (!result.empty()) {
      char* parsed_end = nullptr;
      double value = std::strtod(result.c_str(), &parsed_end);
      Check(parsed_end == result.c_str() + result.size() && std::isfinite(value));
    }
  }
  return 0;
}
