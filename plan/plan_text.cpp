// Reading and naming. A decimal of up to 19 significant digits is an exact
// 64-bit integer, and 10^k for k <= 27 an exact long double, so their
// product or quotient is rounded once: the long double nearest the text.
#include "plan/plan_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "plan/exact_product.h"

namespace savings::plan {

namespace {

// Marks an English text as a msgid of the command line's catalogue.
constexpr const char* N_(const char* text) { return text; }

constexpr std::array<const char*, 7> kFieldNames = {"final", "principal", "deposit", "rate",
                                                    "years", "per_year",  "tax"};

constexpr std::array<long double, 28> kPowersOfTen = [] {
  std::array<long double, 28> powers{};
  long double power = 1;
  for (long double& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The plain character of what a Japanese input method types in full width,
// one three-byte UTF-8 sequence: U+FF01 to U+FF5E ("３", "．", "，", "％",
// "－") the ASCII characters they stand for, the minus sign U+2212 '-', the
// ideographic space a space; 0 for anything else.
char PlainOf(unsigned char lead, unsigned char second, unsigned char third) {
  if (lead == 0xEF && second == 0xBC && third >= 0x81 && third <= 0xBF)
    return static_cast<char>(third - 0x81 + 0x21);
  if (lead == 0xEF && second == 0xBD && third >= 0x80 && third <= 0x9E)
    return static_cast<char>(third - 0x80 + 0x60);
  if (lead == 0xE2 && second == 0x88 && third == 0x92) return '-';
  if (lead == 0xE3 && second == 0x80 && third == 0x80) return ' ';
  return 0;
}

// The text with its full-width characters made plain, the rest as it is:
// `text` itself when it is all ASCII (most texts), else made in `plain`.
std::string_view HalfWidth(std::string_view text, std::string& plain) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return text;
  plain.clear();
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    char c = i + 2 < text.size() ? PlainOf(byte(0), byte(1), byte(2)) : 0;
    if (c != 0) {
      plain += c;
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

bool DropSuffix(std::string_view& text, std::string_view suffix) {
  if (text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
    return false;
  text.remove_suffix(suffix.size());
  text = Trim(text);
  return true;
}

// Whether a whole part is digits, with commas between groups of three.
bool WholeDigitsValid(std::string_view text) {
  std::size_t group = 0;
  bool first = true, comma = false;
  for (char c : text) {
    if (IsDigit(c)) {
      ++group;
    } else if (c == ',') {
      if (group == 0 || group > 3 || (!first && group != 3)) return false;
      first = false;
      comma = true;
      group = 0;
    } else {
      return false;
    }
  }
  return !comma || group == 3;
}

const char* HintOf(Field field) {
  switch (field) {
    case Field::kRate: return N_("a yearly rate in percent, such as 0.5, -1.25 or 2%");
    case Field::kTax: return N_("a percentage from 0 to 100, such as 20.315");
    case Field::kYears: return N_("a number of years, such as 10 or 10.5");
    default: return N_("an amount in yen, such as 1000000, 1,000,000 or 1000000円");
  }
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::variant<ExactNumber, TextRefusal> ReadExactNumber(std::string_view typed, Field field) {
  TextRefusal refusal{HintOf(field)};
  std::string half;
  std::string_view text = Trim(HalfWidth(typed, half));
  if (field == Field::kRate || field == Field::kTax) {
    DropSuffix(text, "%");
  } else if (field != Field::kYears) {
    DropSuffix(text, "\xE5\x86\x86");  // 円
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (!WholeDigitsValid(whole)) return refusal;
  for (char c : fraction)
    if (!IsDigit(c)) return refusal;
  if (whole.empty() && fraction.empty()) return refusal;
  // The significant digits into an integer, the point into the exponent;
  // trailing zeros of the fraction dropped.
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  int exponent = -static_cast<int>(fraction.size());
  // Trailing zeros of a whole number go to the exponent too.
  while (fraction.empty() && !whole.empty() && (whole.back() == '0' || whole.back() == ',')) {
    if (whole.back() == '0') ++exponent;
    whole.remove_suffix(1);
  }
  std::uint64_t mantissa = 0;
  int significant = 0;
  auto take = [&](char c) {
    if (c == ',') return;
    if (mantissa == 0 && c == '0') return;
    if (++significant <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
  };
  for (char c : whole) take(c);
  for (char c : fraction) take(c);
  if (mantissa == 0) return ExactNumber{negative ? -0.0L : 0.0L, 0};
  ExactNumber number;
  if (significant <= 19 && exponent >= -27 && exponent <= 27) {
    long double exact = static_cast<long double>(mantissa);
    long double power = kPowersOfTen[static_cast<std::size_t>(exponent < 0 ? -exponent : exponent)];
    if (exponent >= 0) {
      number.value = exact * power;
      number.residual = ProductError(exact, power);
    } else {
      // value·10^k = product + error exactly, and mantissa − product is
      // exact (the two are within a factor of two).
      number.value = exact / power;
      long double product = number.value * power;
      long double error = ProductError(number.value, power);
      number.residual = ((exact - product) - error) / power;
    }
  } else {
    // More digits than an integer holds: the C library's correctly rounded
    // reading (the point is '.', as no caller sets LC_NUMERIC).
    std::string plain;
    for (char c : whole)
      if (c != ',') plain += c;
    plain += '.';
    plain.append(fraction);
    plain += "e" + std::to_string(exponent + static_cast<int>(fraction.size()));
    number.value = std::strtold(plain.c_str(), nullptr);
  }
  if (negative) {
    number.value = -number.value;
    number.residual = -number.residual;
  }
  return number;
}

std::variant<std::uint32_t, TextRefusal> ReadPerYear(std::string_view typed) {
  TextRefusal refusal{N_("a whole number of periods a year, such as 1, 2, 12 or 365")};
  std::string half;
  std::string_view text = Trim(HalfWidth(typed, half));
  if (!WholeDigitsValid(text)) return refusal;
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  if (digits.empty()) return refusal;
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value == 0) return refusal;
  return value;
}

std::optional<bool> ReadBegin(std::string_view typed) {
  std::string half;
  std::string_view text = Trim(HalfWidth(typed, half));
  for (std::string_view yes : {"1", "true", "yes", "begin"})
    if (text == yes) return true;
  for (std::string_view no : {"0", "false", "no", "end"})
    if (text == no) return false;
  return std::nullopt;
}

const char* FieldName(Field field) { return kFieldNames[static_cast<std::size_t>(field)]; }

std::optional<Field> FieldOfName(std::string_view name) {
  for (std::size_t i = 0; i < kFieldNames.size(); ++i)
    if (name == kFieldNames[i]) return static_cast<Field>(i);
  return std::nullopt;
}

const char* FailureName(Failure failure) {
  switch (failure) {
    case Failure::kStaysPut: return "stays_put";
    case Failure::kBelowStart: return "below_start";
    case Failure::kAboveFalling: return "above_falling";
    case Failure::kBeyondLimit: return "beyond_limit";
    case Failure::kNoRate: return "no_rate";
    case Failure::kEveryRate: return "every_rate";
    case Failure::kNoPeriods: return "no_periods";
    case Failure::kOutOfRange: return "out_of_range";
  }
  return "";
}

void AppendShortestText(std::string& text, double value) {
  if (!std::isfinite(value)) return;
  char digits[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  if (error == std::errc()) text.append(digits, end);
#else
  // A C++ library without to_chars for doubles (the WebAssembly build's):
  // the fewest of 15, 16 or 17 digits that read back.
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, value);
    if (precision == 17 || std::strtod(digits, nullptr) == value) break;
  }
  text += digits;
#endif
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
