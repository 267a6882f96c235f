// The record ends are found with memchr over quotes and line feeds, the
// quote's position kept between records, so that a block without quotes
// costs one pass for its line feeds and one for its single missing quote.
#include "plan/plan_csv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

#include "plan/plan_read.h"
#include "plan/plan_write.h"

namespace savings::plan {

namespace {

constexpr std::size_t npos = std::string_view::npos;

std::size_t Find(std::string_view data, std::size_t from, char c) {
  if (from >= data.size()) return npos;
  const void* found = std::memchr(data.data() + from, c, data.size() - from);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - data.data()) : npos;
}

// The decimal digits and exponent of `text` ("1.25e-07", "-3", "0.5"):
// value = ±digits·10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Decimal DecimalOf(std::string_view text) {
  Decimal decimal;
  if (!text.empty() && text[0] == '-') {
    decimal.negative = true;
    text.remove_prefix(1);
  }
  std::size_t e = text.find('e');
  if (e != npos) {
    decimal.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    text = text.substr(0, e);
  }
  for (char c : text) {
    if (c == '.')
      decimal.exponent -= static_cast<int>(text.size() - text.find('.') - 1);
    else
      decimal.digits += c;
  }
  return decimal;
}

// The powers of ten the plan's reader holds exactly (TimesPowerOfTen).
constexpr int kExactTens = 44;

void AppendDecimal(std::string& out, const Decimal& decimal) {
  if (decimal.negative) out += '-';
  const std::string& digits = decimal.digits;
  int point = static_cast<int>(digits.size()) + decimal.exponent;
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (point >= static_cast<int>(digits.size())) {
    out += digits;
    out.append(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point));
  }
}

// Whether an odd d divides m, without a division: m·d^-1 modulo 2^64 is
// m/d when d divides m, at most (2^64 − 1)/d, and else above it (each
// multiple of d maps to its quotient, and the map is one to one).
struct OddDivisor {
  std::uint64_t inverse = 0;  // d·inverse = 1 modulo 2^64
  std::uint64_t most = 0;     // (2^64 − 1)/d
  constexpr OddDivisor() = default;
  constexpr explicit OddDivisor(std::uint64_t d) : most(~std::uint64_t{0} / d) {
    // Newton's step x·(2 − d·x) doubles the bits of x that are right; d
    // itself is right in 3 of them (d·d = 1 modulo 8 for odd d).
    inverse = d;
    for (int step = 0; step < 5; ++step) inverse *= 2 - d * inverse;
  }
  constexpr bool Divides(std::uint64_t m) const { return m * inverse <= most; }
};

// 5^0 to 5^14.
constexpr auto kFives = [] {
  std::array<OddDivisor, 15> fives{};
  std::uint64_t power = 1;
  for (OddDivisor& five : fives) {
    five = OddDivisor(power);
    power *= 5;
  }
  return fives;
}();

// Divides against the remainder, near multiples small and large, and on
// the way, whole numbers of every size.
constexpr bool FivesDivideAsRemaindersSay() {
  std::uint64_t power = 1;
  for (const OddDivisor& five : kFives) {
    std::uint64_t largest = ~std::uint64_t{0} / power;
    for (std::uint64_t k : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{7},
                            largest / 3, largest - 1, largest}) {
      for (std::uint64_t m = k * power - (k > 0 ? 3 : 0); m != k * power + 4; ++m)
        if (five.Divides(m) != (m % power == 0)) return false;
    }
    for (std::uint64_t m = 1; m < (std::uint64_t{1} << 63); m = m * 3 + 1)
      if (five.Divides(m) != (m % power == 0)) return false;
    power *= 5;
  }
  return true;
}
static_assert(FivesDivideAsRemaindersSay());

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the plan's reader must give `value` for the digits M·10^-p that
// are its shortest text (M of at most 19 digits), without reading them: the
// reader holds D = M·10^-p to within 2^-104·|D| and rounds that, so it
// gives RN(D) = value unless a midpoint m of two doubles lies that near D.
// For |value| < 2^53 its unit in the last place u is 2^g, g <= 0, and
// |D| < 2^53·u; each midpoint around it is an odd multiple of u/2 (of u/4
// below a power of two), so that (D − m)·4·10^p/u is a whole number: D is
// a midpoint or at least u/(4·10^p) from one, which for p <= 14 is more
// than ten times 2^-104·2^53·u. A midpoint's odd part has 54 bits, and
// M = odd·5^p·2^(p+g−1 or 2) would be a multiple of 5^p; for p = 0, D is a
// whole number, and no midpoint below 2^53 is.
bool ReadsBackSurely(std::uint64_t mantissa, int places, double value) {
  if (!(std::fabs(value) < 0x1p53) || places > 14) return false;
  return places == 0 || !kFives[static_cast<std::size_t>(places)].Divides(mantissa);
}

// Whether `decimal`, read by the plan's reader, is `value`.
bool ReadsBack(const Decimal& decimal, double value) {
  std::string plain;
  AppendDecimal(plain, decimal);
  auto read = ReadExactNumber(plain, Field::kFinal);
  return std::holds_alternative<ExactNumber>(read) && std::get<ExactNumber>(read).value.hi == value;
}

}  // namespace

void CsvRecordEnds::Look(std::string_view data) {
  data_ = data;
  pos_ = 0;
  quote_ = Find(data_, 0, '"');
}

std::size_t CsvRecordEnds::Next() {
  auto before = [&](std::size_t at) { return at > 0 ? data_[at - 1] : before_; };
  if (quote_pending_ && !data_.empty()) {
    // The quote that ended the last block closes the cell unless this
    // block begins with its pair.
    quote_pending_ = false;
    if (data_[0] == '"') {
      pos_ = 1;
    } else {
      quoted_ = false;
    }
  }
  for (;;) {
    if (quote_ != npos && quote_ < pos_) quote_ = Find(data_, pos_, '"');
    if (quoted_) {
      if (quote_ == npos) break;
      if (quote_ + 1 == data_.size()) {
        quote_pending_ = true;
        pos_ = data_.size();
        before_ = '"';
        return npos;
      }
      if (data_[quote_ + 1] == '"') {
        pos_ = quote_ + 2;
      } else {
        quoted_ = false;
        pos_ = quote_ + 1;
      }
      continue;
    }
    std::size_t line_end = Find(data_, pos_, '\n');
    if (quote_ != npos && quote_ < line_end) {
      char previous = before(quote_);
      quoted_ = previous == ',' || previous == '\n';
      pos_ = quote_ + 1;
      continue;
    }
    if (line_end == npos) break;
    pos_ = line_end + 1;
    before_ = '\n';
    return pos_;
  }
  pos_ = data_.size();
  if (!data_.empty()) before_ = data_.back();
  return npos;
}

bool ReadCsvRecord(std::string_view record, std::vector<std::string_view>& cells,
                   std::string& unquoted) {
  cells.clear();
  unquoted.clear();
  if (Find(record, 0, '"') == npos) {
    // No quote at all, the common record: cut at the commas.
    for (std::size_t pos = 0;;) {
      std::size_t end = pos;
      while (end < record.size() && record[end] != ',') ++end;
      cells.push_back(record.substr(pos, end - pos));
      if (end == record.size()) return true;
      pos = end + 1;
    }
  }
  // Unquoting never lengthens a cell: views into the store stay valid.
  unquoted.reserve(record.size());
  bool sound = true;
  std::size_t pos = 0;
  for (;;) {
    if (pos < record.size() && record[pos] == '"') {
      std::size_t start = ++pos;
      std::size_t stored = npos;
      for (;;) {
        std::size_t quote = Find(record, pos, '"');
        if (quote == npos) {
          sound = false;
          pos = record.size();
          break;
        }
        if (quote + 1 < record.size() && record[quote + 1] == '"') {
          if (stored == npos) stored = unquoted.size();
          unquoted.append(record.substr(start, quote + 1 - start));
          start = pos = quote + 2;
          continue;
        }
        pos = quote;
        break;
      }
      std::size_t comma = Find(record, pos, ',');
      std::size_t end = comma == npos ? record.size() : comma;
      std::string_view rest = record.substr(start, pos - start);
      if (pos + 1 < end) {
        // Characters after the closing quote: kept, the quote out of place.
        sound = false;
        if (stored == npos) stored = unquoted.size();
        unquoted.append(rest);
        rest = record.substr(pos + 1, end - pos - 1);
      }
      if (stored == npos) {
        cells.push_back(rest);
      } else {
        unquoted.append(rest);
        cells.push_back(std::string_view(unquoted).substr(stored));
      }
      if (comma == npos) return sound;
      pos = comma + 1;
      continue;
    }
    // Cells are short: a plain loop beats a call to find the comma.
    std::size_t end = pos;
    while (end < record.size() && record[end] != ',') {
      if (record[end] == '"') sound = false;
      ++end;
    }
    cells.push_back(record.substr(pos, end - pos));
    if (end == record.size()) return sound;
    pos = end + 1;
  }
}

std::size_t CutPlainRecord(std::string_view bytes, std::vector<std::string_view>& cells) {
  cells.clear();
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  const char* cell = begin;
  for (const char* at = begin;; ++at) {
    if (at == end || *at == '\n') {
      // A CR before the LF (or the end) ends the line, not the cell.
      const char* cell_end = at > cell && at[-1] == '\r' ? at - 1 : at;
      cells.emplace_back(cell, static_cast<std::size_t>(cell_end - cell));
      return static_cast<std::size_t>(at - begin) + (at != end ? 1 : 0);
    }
    if (*at == ',') {
      cells.emplace_back(cell, static_cast<std::size_t>(at - cell));
      cell = at + 1;
    }
  }
}

void AppendCsvCell(std::string& out, std::string_view cell) {
  // find_first_of would call memchr over the four for every character.
  auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
  if (std::none_of(cell.begin(), cell.end(), special)) {
    out += cell;
    return;
  }
  out += '"';
  // A run up to each quote, then the quote doubled.
  for (std::size_t quote; (quote = cell.find('"')) != npos; cell.remove_prefix(quote + 1)) {
    out.append(cell.substr(0, quote + 1));
    out += '"';
  }
  out.append(cell);
  out += '"';
}

void AppendPlainNumber(std::string& out, double value) {
  if (!std::isfinite(value)) return;
  // The shortest digits read as a double give `value`; the plan's reader
  // holds them to within 2^-104 before it rounds to a double, which can
  // land on the other side of a midpoint they lie that near. Seventeen
  // digits never do.
  std::size_t begin = out.size();
  AppendShortestText(out, value);
  std::string_view shortest = std::string_view(out).substr(begin);
  // Plain already, the common case, checked without a copy: its digits as
  // an integer, and the places after the point; an exponent or anything
  // else after the digits makes it no plain text.
  const char* at = shortest.data();
  const char* end = at + shortest.size();
  if (at != end && *at == '-') ++at;
  const char* whole = at;
  std::uint64_t mantissa = 0;
  auto take = [&] {
    for (; at != end && IsAsciiDigit(*at); ++at)
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(*at - '0');
  };
  take();
  int count = static_cast<int>(at - whole), places = 0;
  if (at != end && *at == '.') {
    const char* fraction = ++at;
    take();
    places = static_cast<int>(at - fraction);
    count += places;
  }
  if (at == end) {
    if (count <= 19 && ReadsBackSurely(mantissa, places, value)) return;
    if (count <= 19 && places <= kExactTens) {
      double read = TimesPowerOfTen(ExactInteger(mantissa), -places).hi;
      if ((value < 0 ? -read : read) == value) return;
    }
  }
  Decimal decimal = DecimalOf(shortest);
  out.resize(begin);
  if (!ReadsBack(decimal, value)) {
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.16e", value);
    decimal = DecimalOf(digits);
  }
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') {
    decimal.digits.pop_back();
    ++decimal.exponent;
  }
  AppendDecimal(out, decimal);
}

std::string PlainNumber(double value) {
  std::string text;
  AppendPlainNumber(text, value);
  return text;
}

std::string TableCsv(const Plan& solved) { return TableCsv(Table(solved)); }

std::string TableCsv(const std::vector<YearRow>& rows) {
  std::string csv = "year,paid_in,interest,balance\n";
  for (const YearRow& row : rows) {
    for (double cell : {row.year, row.paid_in, row.interest}) {
      AppendPlainNumber(csv, cell);
      csv += ',';
    }
    AppendPlainNumber(csv, row.balance);
    csv += '\n';
  }
  return csv;
}

}  // namespace savings::plan
