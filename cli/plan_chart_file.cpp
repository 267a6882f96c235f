// The chart's text through the command line's one whole-file writer.
#include "cli/plan_chart_file.h"

#include <cstdint>
#include <cstring>
#include <span>

#include "cli/plan_messages.h"
#include "cli/replace_file.h"
#include "plan/svg_chart.h"

namespace savings {

std::optional<std::string> WriteChartFile(const std::string& path, const plan::Plan& solved) {
  std::string svg;
  {
    // The picture is UTF-8 whatever the terminal's encoding.
    Utf8Messages utf8;
    svg = plan::ChartSvg(solved, Tr);
  }
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size());
  if (int error = ReplaceFile(path, bytes); error != 0) return std::strerror(error);
  return std::nullopt;
}

}  // namespace savings
