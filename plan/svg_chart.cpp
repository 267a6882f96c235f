// The chart's geometry: a value axis over every cumulative amount drawn
// (zero always on it), ticks at 1, 2 or 5 times a power of ten, and a bar
// a row in equal slots. Coordinates are written to the hundredth of a unit.
#include "plan/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "plan/plan_write.h"

namespace savings::plan {

namespace {

// The picture's full size in SVG units. The legend uses fixed y positions above the frame's top
// and the captions fixed offsets near the edges, so a new size or frame means checking those too.
constexpr double kWidth = 360, kHeight = 240;
// The plot's frame: room on the left for the yen labels, below for the years.
constexpr double kLeft = 74, kRight = 350, kTop = 30, kBottom = 198;
constexpr int kValueTicks = 4;  // about this many steps up the value axis
constexpr int kYearLabels = 6;  // at most this many years labelled
constexpr const char* kPaidFill = "#3b6fb6";
constexpr const char* kInterestFill = "#e0a030";
constexpr const char* kInk = "#202020";
constexpr const char* kGrid = "#c8c8c8";

// A coordinate to the hundredth, without the locale's decimal point. The
// geometry keeps every coordinate in or near the picture; the clamp makes
// sure that no rounding below can overflow whatever reaches it.
std::string Number(double value) {
  constexpr double kFar = 1e9;
  value = std::isnan(value) ? 0 : std::clamp(value, -kFar, kFar);
  long long hundredths = std::llround(value * 100);
  std::string text = hundredths < 0 ? "-" : "";
  long long magnitude = hundredths < 0 ? -hundredths : hundredths;
  text += std::to_string(magnitude / 100);
  if (long long rest = magnitude % 100; rest != 0) {
    text += '.';
    text += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  }
  return text;
}

// Works in one pass over the input, so the ampersands it writes are not escaped again. Other bytes
// pass through unchanged, which keeps multi-byte UTF-8 characters whole.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// The least of 1, 2, 5 and 10 times a power of ten that is at least `raw`;
// never below `least`.
double NiceStep(double raw, double least) {
  // Written as a negation so that NaN also returns `least`. With a positive `least`, as both
  // callers give, it also keeps zero and negative values away from the logarithm.
  if (!(raw > least)) return least;
  // For 332.75 the power is 100; 100 and 200 are too small, so the step is 500.
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw) return factor * power;
  // Reached only when rounding in the logarithm or the power leaves even the factor 10 just short
  // of `raw`.
  return 10 * power;
}

struct Bar {
  double paid_in;  // principal and deposits up to the row's end
  double balance;
  // Both figures are doubles: a year whose figures no double holds keeps
  // its slot empty.
  bool Drawn() const { return std::isfinite(paid_in) && std::isfinite(balance); }
};

// Differences are taken of halves, so that an axis from near the most
// negative double to near the largest has a finite span.
double HalfSpan(double low, double high) { return high / 2 - low / 2; }

struct ValueAxis {
  double low, high, step;
  double Y(double value) const {
    return kBottom - HalfSpan(low, value) / HalfSpan(low, high) * (kBottom - kTop);
  }
};

ValueAxis AxisOver(const std::vector<Bar>& bars) {
  double low = 0, high = 0;
  for (const Bar& bar : bars) {
    if (!bar.Drawn()) continue;
    low = std::min({low, bar.paid_in, bar.balance});
    high = std::max({high, bar.paid_in, bar.balance});
  }
  if (high == low) high = low + 1;
  double step = NiceStep(HalfSpan(low, high) / kValueTicks * 2, 1);
  ValueAxis axis{std::floor(low / step) * step, std::ceil(high / step) * step, step};
  // Rounded out beyond the doubles: the ends as they are.
  if (!std::isfinite(axis.low)) axis.low = low;
  if (!std::isfinite(axis.high)) axis.high = high;
  return axis;
}

// Takes the two y ends in either order, since SVG wants the top edge and a height that is not
// negative. A withdrawal from y 30 to 114 gives y 30, height 84.
std::string Rect(const char* kind, double x, double width, double y0, double y1, const char* fill) {
  return "<rect class=\"" + std::string(kind) + "\" x=\"" + Number(x) + "\" y=\"" +
         Number(std::min(y0, y1)) + "\" width=\"" + Number(width) + "\" height=\"" +
         Number(std::fabs(y1 - y0)) + "\" fill=\"" + fill + "\"/>";
}

// `words` is escaped here, so callers pass it plain. `extra` goes into the tag as it stands and
// must begin with a space.
std::string Text(double x, double y, const char* anchor, const std::string& words,
                 const char* extra = "") {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor + "\"" +
         extra + ">" + Escaped(words) + "</text>";
}

std::string ValueTicks(const ValueAxis& axis) {
  std::string svg = "<g class=\"value-axis\" font-size=\"11\" fill=\"" + std::string(kInk) + "\">";
  long long steps = std::llround(HalfSpan(axis.low, axis.high) / (axis.step / 2));
  for (long long k = 0; k <= steps; ++k) {
    double value = axis.low + static_cast<double>(k) * axis.step;
    if (!(value <= axis.high)) break;  // an end left unrounded, or beyond the doubles
    double y = axis.Y(value);
    svg += "<line x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kRight) + "\" y1=\"" + Number(y) +
           "\" y2=\"" + Number(y) + "\" stroke=\"" + (value == 0 ? kInk : kGrid) +
           "\" stroke-width=\"" + (value == 0 ? "1" : "0.5") + "\"/>";
    svg += Text(kLeft - 4, y + 4, "end", YenText(value));
  }
  return svg + "</g>";
}

std::string YearTicks(const std::vector<YearRow>& rows, double slot) {
  std::string svg = "<g class=\"year-axis\" font-size=\"11\" fill=\"" + std::string(kInk) + "\">";
  // 30 rows give 30 / 6 = 5, so every fifth year is labelled; 40 rows give 6.67, raised to 10.
  double every = NiceStep(static_cast<double>(rows.size()) / kYearLabels, 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    double year = rows[i].year;
    // The label depends on the row's year and its place on the row's index, so a last row of 2.5
    // years has a bar but no label.
    if (year != std::floor(year) || std::fmod(year, every) != 0) continue;
    svg += Text(kLeft + (static_cast<double>(i) + 0.5) * slot, kBottom + 14, "middle",
                TenDigits(year));
  }
  return svg + "</g>";
}

// Each label starts 14 units after its swatch, 10 for the swatch and 4 of gap. The second entry
// starts 130 units after the first, which leaves 116 for the translated first label.
std::string Legend(Translate translate) {
  std::string svg = "<g class=\"legend\" font-size=\"11\" fill=\"" + std::string(kInk) + "\">";
  svg += "<rect x=\"" + Number(kLeft) + "\" y=\"8\" width=\"10\" height=\"10\" fill=\"" +
         kPaidFill + "\"/>";
  svg += Text(kLeft + 14, 17, "start", translate("Paid in"));
  svg += "<rect x=\"" + Number(kLeft + 130) + "\" y=\"8\" width=\"10\" height=\"10\" fill=\"" +
         kInterestFill + "\"/>";
  svg += Text(kLeft + 144, 17, "start", translate("Interest"));
  return svg + "</g>";
}

}  // namespace

std::string ChartSvg(const Plan& solved, Translate translate) {
  return ChartSvg(Table(solved), translate);
}

std::string ChartSvg(const std::vector<YearRow>& rows, Translate translate) {
  std::vector<Bar> bars;
  double paid_in = 0;
  for (const YearRow& row : rows) {
    paid_in += row.paid_in;
    bars.push_back({paid_in, row.balance});
  }
  ValueAxis axis = AxisOver(bars);
  double slot = rows.empty() ? 0 : (kRight - kLeft) / static_cast<double>(rows.size());

  std::string title = translate("Balance at the end of each year");
  std::string desc;
  if (rows.empty()) {
    desc = translate("No years, so no bars.");
  } else {
    const YearRow& last = rows.back();
    double paid = bars.back().paid_in;
    desc = FormatText(
        translate("After %s years: %s yen, of which %s yen paid in and %s yen interest."),
        TenDigits(last.year).c_str(), YenWords(last.balance, translate).c_str(),
        YenWords(paid, translate).c_str(), YenWords(last.balance - paid, translate).c_str());
    if (!std::all_of(bars.begin(), bars.end(), [](const Bar& bar) { return bar.Drawn(); })) {
      desc += ' ';
      desc += translate("A year whose figures no double holds has no bar.");
    }
  }

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Number(kWidth) +
                    " " + Number(kHeight) + "\" width=\"" + Number(kWidth) + "\" height=\"" +
                    Number(kHeight) +
                    "\" role=\"img\" aria-labelledby=\"plan-chart-title plan-chart-desc\" "
                    "font-family=\"sans-serif\">";
  svg += "<title id=\"plan-chart-title\">" + Escaped(title) + "</title>";
  svg += "<desc id=\"plan-chart-desc\">" + Escaped(desc) + "</desc>";
  svg += "<rect width=\"" + Number(kWidth) + "\" height=\"" + Number(kHeight) +
         "\" fill=\"#ffffff\"/>";
  svg += Legend(translate);
  svg += ValueTicks(axis);
  svg += "<g class=\"bars\">";
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (!bars[i].Drawn()) continue;
    double x = kLeft + (static_cast<double>(i) + 0.1) * slot;
    double zero = axis.Y(0), paid = axis.Y(bars[i].paid_in), balance = axis.Y(bars[i].balance);
    svg += "<g class=\"bar\">";
    svg += Rect("paid", x, slot * 0.8, zero, paid, kPaidFill);
    svg += Rect("interest", x, slot * 0.8, paid, balance, kInterestFill);
    svg += "</g>";
  }
  svg += "</g>";
  svg += YearTicks(rows, slot);
  svg += "<g font-size=\"11\" fill=\"" + std::string(kInk) + "\">";
  svg += Text((kLeft + kRight) / 2, kHeight - 10, "middle", translate("Years"));
  svg += Text(14, (kTop + kBottom) / 2, "middle", translate("Yen"),
              (" transform=\"rotate(-90 14 " + Number((kTop + kBottom) / 2) + ")\"").c_str());
  svg += "</g></svg>\n";
  return svg;
}

}  // namespace savings::plan
