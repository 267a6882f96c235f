// Reading what a user types. The first 19 significant digits of a decimal are an
// exact 64-bit integer, which a double-double holds exactly, and 10^k for
// k <= 44 is an exact double-double (5^44 has 103 bits), so their product or
// quotient is within a few units of 2^-106 of the text.
#include "plan/plan_read.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "plan/translate.h"

namespace savings::plan {

namespace {

// 10^k exactly: each power is the last times 10, whose product's error is
// exact (TwoProduct) and, the power having at most 103 bits, held in lo.
constexpr std::array<DoubleDouble, 45> kPowersOfTen = [] {
  std::array<DoubleDouble, 45> powers{};
  DoubleDouble power = 1.0;
  for (DoubleDouble& entry : powers) {
    entry = power;
    DoubleDouble high = TwoProduct(power.hi, 10);
    power = FastTwoSum(high.hi, high.lo + power.lo * 10);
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

// digits·10^exponent as TimesPowerOfTen(ExactInteger(digits), exponent)
// gives it, the common cases without its call: digits below 2^53 are a
// double, and so is their product by 10^exponent while it stays below 2^53
// (the double-double product of exact factors has no error, a lo of +0);
// over 10^k up to 10^22, a double too, its quotient is Quotient's.
constexpr std::uint64_t kExactDigits = 1ull << 53;
// 10^e for e up to 15, and the digits below which their product stays
// below 2^53 (a table: a division here cost more than the rest of a read).
struct WholeScale {
  std::uint64_t power = 1;
  std::uint64_t below = kExactDigits;
};
constexpr std::array<WholeScale, 16> kWholeScales = [] {
  std::array<WholeScale, 16> scales{};
  std::uint64_t power = 1;
  for (WholeScale& scale : scales) {
    scale = {power, kExactDigits / power};
    power *= 10;
  }
  return scales;
}();

[[gnu::flatten]] DoubleDouble DigitsTimesTen(std::uint64_t digits, int exponent) {
  if (digits < kExactDigits) {
    auto whole = static_cast<double>(digits);
    if (exponent == 0) return whole;
    if (exponent < 0 && exponent >= -22) return Quotient(whole, kPowersOfTen[-exponent].hi);
    if (exponent > 0 && exponent <= 15) {
      const WholeScale& scale = kWholeScales[static_cast<std::size_t>(exponent)];
      if (digits < scale.below) return static_cast<double>(digits * scale.power);
    }
  }
  return TimesPowerOfTen(ExactInteger(digits), exponent);
}

// The digits of a plain text (an optional sign, ASCII digits with at most
// one point) as ±mantissa·10^exponent, the trailing zeros in the exponent.
struct PlainDigits {
  std::uint64_t mantissa = 0;
  int exponent = 0;
  bool negative = false;
};

// The careful way, for any length: trailing zeros held back until a digit
// follows them, so that no more than 19 significant digits are taken;
// false beyond them.
bool ReadLongDigits(std::string_view text, PlainDigits& read) {
  std::size_t at = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    at = 1;
  }
  std::uint64_t mantissa = 0;
  int significant = 0, zeros = 0, places = 0;
  bool point = false, digit = false;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (!IsDigit(c)) return false;
    digit = true;
    places += point ? 1 : 0;
    if (c == '0') {
      zeros += mantissa == 0 ? 0 : 1;
      continue;
    }
    significant += zeros + 1;
    if (significant > 19) return false;
    for (; zeros > 0; --zeros) mantissa *= 10;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (!digit) return false;
  read = {mantissa, zeros - places, negative};
  return true;
}

// The same, each digit taken as it comes while no more than 19 follow the
// leading zeros (every cell but the longest), the trailing zeros taken off
// at the end; longer digits the careful way.
bool ReadDigits(std::string_view text, PlainDigits& read) {
  const char* at = text.data();
  const char* end = at + text.size();
  bool negative = false;
  if (at != end && (*at == '-' || *at == '+')) {
    negative = *at == '-';
    ++at;
  }
  const char* first = at;
  const char* point = nullptr;
  // The leading zeros, a point among them, are passed over first, so that
  // the digits taken are counted from where they begin.
  for (; at != end && (*at == '0' || (*at == '.' && point == nullptr)); ++at)
    if (*at == '.') point = at;
  const char* significant = at;
  std::uint64_t mantissa = 0;
  for (; at != end; ++at) {
    auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0';
    if (digit <= 9) {
      mantissa = mantissa * 10 + digit;
      continue;
    }
    if (*at != '.' || point != nullptr) return false;
    point = at;
  }
  if (end - first == (point != nullptr ? 1 : 0)) return false;
  bool late_point = point != nullptr && point >= significant;
  if (end - significant - (late_point ? 1 : 0) > 19) return ReadLongDigits(text, read);
  int exponent = point != nullptr ? -static_cast<int>(end - point - 1) : 0;
  for (; mantissa != 0 && mantissa % 10 == 0; ++exponent) mantissa /= 10;
  read = {mantissa, exponent, negative};
  return true;
}

// The text most cells hold: plain digits, no more than 19 significant
// ones and a power of ten within the table; read to what the general
// reading below gives, false for any other text (blanks, commas, a suffix,
// full width, longer digits, a refusal), which that reading then takes,
// `value` and `decimal` then as they were. Every part of both is written.
bool ReadPlainDecimal(std::string_view text, DoubleDouble& value, ExactDecimal& decimal) {
  PlainDigits digits;
  if (!ReadDigits(text, digits)) return false;
  auto [mantissa, exponent, negative] = digits;
  if (mantissa != 0 && (exponent < -44 || exponent > 44)) return false;
  decimal = ExactDecimal{};
  decimal.known = true;
  if (mantissa == 0) {
    value = DoubleDouble(negative ? -0.0 : 0.0, 0.0);
    return true;
  }
  decimal.high = mantissa;
  decimal.exponent = exponent;
  decimal.negative = negative;
  DoubleDouble read = DigitsTimesTen(mantissa, exponent);
  value = negative ? -read : read;
  return true;
}

}  // namespace

DoubleDouble ExactInteger(std::uint64_t value) {
  double high = static_cast<double>(value);
  // high may be 2^64, which no uint64 holds: the rest is taken from 2^63.
  std::int64_t rest = high >= 0x1p63
                          ? static_cast<std::int64_t>(value - (1ull << 63)) -
                                static_cast<std::int64_t>(high - 0x1p63)
                          : static_cast<std::int64_t>(value) - static_cast<std::int64_t>(high);
  return FastTwoSum(high, static_cast<double>(rest));
}

DoubleDouble TimesPowerOfTen(DoubleDouble digits, int exponent) {
  DoubleDouble power = kPowersOfTen[static_cast<std::size_t>(exponent < 0 ? -exponent : exponent)];
  // Times 10^0 is the digits themselves: x·1 gives back any normalised x.
  if (exponent == 0) return digits;
  if (exponent > 0) return digits * power;
  // Digits of one double over a power of ten that is one (up to 10^22):
  // the general division's bits, from doubles alone.
  if (digits.lo == 0 && power.lo == 0) return Quotient(digits.hi, power.hi);
  return digits / power;
}

namespace {

// Every form the reader takes.
std::variant<ExactNumber, TextRefusal> ReadAnyDecimal(std::string_view typed, Field field) {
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
  // Up to 38 digits: the first 19 and the next 19; any beyond are below
  // 10^-37 of the value, far past what a double-double holds.
  std::uint64_t mantissa = 0, tail = 0;
  int significant = 0;
  auto take = [&](char c) {
    if (c == ',') return;
    if (mantissa == 0 && c == '0') return;
    auto digit = static_cast<std::uint64_t>(c - '0');
    if (++significant <= 19) {
      mantissa = mantissa * 10 + digit;
    } else if (significant <= 38) {
      tail = tail * 10 + digit;
    }
  };
  for (char c : whole) take(c);
  for (char c : fraction) take(c);
  if (mantissa == 0) {
    ExactDecimal zero;
    zero.known = true;
    return ExactNumber{DoubleDouble(negative ? -0.0 : 0.0), zero};
  }
  ExactNumber number;
  // The digits as the integer mantissa·10^t + tail (t the digits in tail),
  // times 10^scale.
  int tail_digits = std::clamp(significant - 19, 0, 19);
  int scale = exponent + std::max(significant - 38, 0);
  number.decimal = {mantissa,         tail, scale, static_cast<std::uint8_t>(tail_digits), negative,
                    significant <= 38};
  DoubleDouble digits = ExactInteger(mantissa);
  if (tail_digits > 0) digits = TimesPowerOfTen(digits, tail_digits) + ExactInteger(tail);
  if (scale >= -44 && scale <= 44) {
    number.value = TimesPowerOfTen(digits, scale);
  } else {
    // A power of ten beyond the table: the C library's correctly rounded
    // reading, the double nearest the text (the point is '.', as no caller
    // sets LC_NUMERIC).
    std::string plain;
    for (char c : whole)
      if (c != ',') plain += c;
    plain += '.';
    plain.append(fraction);
    plain += "e" + std::to_string(exponent + static_cast<int>(fraction.size()));
    number.value = std::strtod(plain.c_str(), nullptr);
  }
  if (negative) number.value = -number.value;
  return number;
}

}  // namespace

const char* ReadExactNumber(std::string_view typed, Field field, DoubleDouble& value,
                            ExactDecimal& decimal) {
  if (ReadPlainDecimal(typed, value, decimal)) return nullptr;
  auto read = ReadAnyDecimal(typed, field);
  if (const auto* refusal = std::get_if<TextRefusal>(&read)) return refusal->hint;
  value = std::get<ExactNumber>(read).value;
  decimal = std::get<ExactNumber>(read).decimal;
  return nullptr;
}

std::variant<ExactNumber, TextRefusal> ReadExactNumber(std::string_view typed, Field field) {
  // One object returned on every path, so that the number is made where
  // the caller takes it.
  std::variant<ExactNumber, TextRefusal> read;
  auto& number = std::get<ExactNumber>(read);
  if (const char* hint = ReadExactNumber(typed, field, number.value, number.decimal))
    read = TextRefusal{hint};
  return read;
}

std::variant<std::uint32_t, TextRefusal> ReadPerYear(std::string_view typed) {
  // Up to nine plain digits, the common cell, read without a copy.
  if (!typed.empty() && typed.size() <= 9 && std::all_of(typed.begin(), typed.end(), IsDigit)) {
    std::uint32_t value = 0;
    for (char c : typed) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value != 0) return value;
  }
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
  if (typed == "1") return true;
  if (typed == "0") return false;
  std::string half;
  std::string_view text = Trim(HalfWidth(typed, half));
  for (std::string_view yes : {"1", "true", "yes", "begin"})
    if (text == yes) return true;
  for (std::string_view no : {"0", "false", "no", "end"})
    if (text == no) return false;
  return std::nullopt;
}

}  // namespace savings::plan
