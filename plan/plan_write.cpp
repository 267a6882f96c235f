// Numbers written for a reader: yen with commas, ten digits, the shortest
// digits that read back, the words for a figure beyond any double; and
// printf into a string, with the check of a catalogue's format.
#include "plan/plan_write.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

namespace savings::plan {

std::string FormatText(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  int length = std::vsnprintf(nullptr, 0, format, again);
  va_end(again);
  std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

void AppendShortestText(std::string& text, double value) {
  if (!std::isfinite(value)) return;
  // Written in place: the longest is 24 characters ("-2.2250738585072014e-308").
  std::size_t begin = text.size();
  text.resize(begin + 32);
  // The WebAssembly build's C++ library has no to_chars for doubles: its
  // compat/charconv adds one with the same contract.
  auto [end, error] = std::to_chars(text.data() + begin, text.data() + text.size(), value);
  text.resize(error == std::errc() ? static_cast<std::size_t>(end - text.data()) : begin);
}

std::string YenText(double amount) {
  double rounded = std::nearbyint(amount);
  char digits[400];
  int length = std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
  std::string text = rounded < 0 ? "-" : "";
  for (int i = 0; i < length; ++i) {
    if (i > 0 && (length - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string TenDigits(double value) { return FormatText("%.10g", value == 0 ? 0.0 : value); }

namespace {

// The conversions of a printf format, each from its '%' to its letter. A
// '%' that begins none ("%%", "2%）", a '%' at the end) reads no argument
// and is left out.
std::vector<std::string_view> Conversions(std::string_view format) {
  std::vector<std::string_view> conversions;
  for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at)) {
    if (at + 1 < format.size() && format[at + 1] == '%') {
      at += 2;
      continue;
    }
    std::size_t end = format.find_first_not_of("0123456789.*$-+ #'hlLqjzt", at + 1);
    if (end == std::string_view::npos) break;
    if (std::string_view("diouxXeEfFgGaAcspnCSm").find(format[end]) != std::string_view::npos)
      conversions.push_back(format.substr(at, end + 1 - at));
    at = end;
  }
  return conversions;
}

}  // namespace

bool SameConversions(std::string_view english, std::string_view translated) {
  return Conversions(english) == Conversions(translated);
}

std::string BeyondDoubleText(double value, Translate translate) {
  constexpr double kMost = std::numeric_limits<double>::max();
  if (std::isnan(value)) return translate(N_("beyond the range of a double"));
  return value > 0 ? FormatText(translate(N_("more than %s")), TenDigits(kMost).c_str())
                   : FormatText(translate(N_("less than %s")), TenDigits(-kMost).c_str());
}

std::string YenWords(double amount, Translate translate) {
  return std::isfinite(amount) ? YenText(amount) : BeyondDoubleText(amount, translate);
}

std::string TenDigitWords(double value, Translate translate) {
  return std::isfinite(value) ? TenDigits(value) : BeyondDoubleText(value, translate);
}

std::string ShortestText(double value) {
  std::string text;
  AppendShortestText(text, value);
  return text;
}

}  // namespace savings::plan
