// ParseNumber: the decimal form with its exponent letters and type marks, and
// the "&" forms, read from a Shift-JIS text character by character.
#include "console/parse_number.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string>

#include "console/run_time_error.h"
#include "console/shift_jis.h"

namespace savings {

namespace {

constexpr int kEnd = -1;
// A two-byte character without a one-byte counterpart, or a lead byte
// without its trail: it cannot belong to a number.
constexpr int kOther = 0x100;

// Full-width forms of the printable ASCII characters, and the ideographic
// space. The full-width comma stays what it is so that it ends a number
// without acting as the separator.
int OneByteCounterpart(char32_t c) {
  if (c == U'\u3000') return ' ';
  if (c >= U'\uFF01' && c <= U'\uFF5E' && c != U'\uFF0C') return static_cast<int>(c - 0xFEE0);
  return kOther;
}

int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int DigitValue(int c, int base) {
  int value = 36;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// The characters of a text as one-byte codes (upper case, full-width ones
// converted), kOther for the rest.
class CharReader {
 public:
  explicit CharReader(std::string_view text) : text_(text) { Decode(); }
  int Peek() const { return current_; }
  void Next() {
    position_ += width_;
    Decode();
  }

 private:
  void Decode() {
    if (position_ >= text_.size()) {
      current_ = kEnd;
      width_ = 0;
      return;
    }
    const auto lead = static_cast<std::uint8_t>(text_[position_]);
    width_ = 1;
    current_ = Upper(lead);
    if (!IsLeadByte(lead)) return;
    current_ = kOther;
    if (position_ + 1 >= text_.size()) return;
    width_ = 2;
    const auto trail = static_cast<std::uint8_t>(text_[position_ + 1]);
    if (auto unicode = SjisToUnicode(static_cast<SjisCode>(lead << 8 | trail))) {
      current_ = Upper(OneByteCounterpart(*unicode));
    }
  }

  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t width_ = 0;
  int current_ = kEnd;
};

// The decimal form's view of the characters: blanks skipped, ended by the
// first "," or after 255 characters.
class DecimalReader {
 public:
  explicit DecimalReader(CharReader& chars) : chars_(chars) { SkipBlanks(); }
  int Peek() const { return left_ > 0 && chars_.Peek() != ',' ? chars_.Peek() : kEnd; }
  void Next() {
    Advance();
    SkipBlanks();
  }

 private:
  void Advance() {
    chars_.Next();
    --left_;
  }
  void SkipBlanks() {
    while (left_ > 0 && IsBlank(chars_.Peek())) Advance();
  }

  CharReader& chars_;
  int left_ = 255;
};

// How a number was written, for the checks of its type mark.
struct Written {
  double value = 0;
  char sign = 0;  // '+', '-' or none
  bool point = false;
  bool exponent = false;
};

// "%" and "&" take only numbers written without "." and exponent part. This is
// judged on the writing, before the value is converted, so "1E400%" is a type
// mismatch and not an overflow; a whole number of at most 255 digits cannot
// overflow.
void CheckWholeForMark(int mark, const Written& number) {
  if ((mark == '%' || mark == '&') && (number.point || number.exponent))
    RaiseRunTimeError(13, {0x6B76, 117});
}

// "%" needs a 16-bit number, "&" a 32-bit one; "!" and "#" take any.
void CheckTypeMark(int mark, const Written& number) {
  if (mark == '%' && !(number.value >= -32768 && number.value <= 32767))
    RaiseRunTimeError(13, {0x6B76, 122});
  if (mark == '&') {
    const bool in_range =
        number.sign == '-' ? number.value >= -2147483648.0 : number.value < 2147483648.0;
    if (!in_range) RaiseRunTimeError(13, {0x6B76, 126});
  }
}

// The digits of a decimal form, without leading zeros, and the power of ten
// that scales them.
struct DecimalDigitsRead {
  std::string digits;
  int scale = 0;
  bool any_digit = false;
};

// Exponent digits beyond this only push a value further out of range.
constexpr int kExponentLimit = 100000;

void ReadMantissa(DecimalReader& in, Written& number, DecimalDigitsRead& read) {
  for (int c = in.Peek();; in.Next(), c = in.Peek()) {
    if (c == '.' && !number.point) {
      number.point = true;
    } else if (c >= '0' && c <= '9') {
      read.any_digit = true;
      if (number.point) --read.scale;
      if (c != '0' || !read.digits.empty()) read.digits += static_cast<char>(c);
    } else {
      return;
    }
  }
}

// The exponent part after "E" or "D"; false when no digit follows.
bool ReadExponent(DecimalReader& in, int& exponent) {
  bool negative = false;
  if (in.Peek() == '+' || in.Peek() == '-') {
    negative = in.Peek() == '-';
    in.Next();
  }
  bool any_digit = false;
  for (int c = in.Peek(); c >= '0' && c <= '9'; in.Next(), c = in.Peek()) {
    any_digit = true;
    exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
  }
  if (negative) exponent = -exponent;
  return any_digit;
}

// digits * 10^scale to the nearest double; error 6 beyond the double range,
// 0 below the smallest normal double.
double DecimalValue(const std::string& digits, int scale) {
  const int magnitude = static_cast<int>(digits.size()) + scale;  // 10^(m-1) <= v < 10^m
  if (magnitude > 310) RaiseRunTimeError(6, {0x6B76, 175});
  if (magnitude < -308) return 0;
  // At most 255 digits, "e" and the scale. from_chars rounds to nearest
  // even and ignores the locale.
  char text[300];
  char* end = std::copy(digits.begin(), digits.end(), text);
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, scale).ptr;
  double value = 0;
  const auto [ptr, error] = std::from_chars(text, end, value);
  if (error == std::errc::result_out_of_range) {
    if (magnitude > 0) RaiseRunTimeError(6, {0x6B76, 186});
    return 0;
  }
  // A finite text of at most 310 digits' magnitude is either out of range
  // (above) or a finite double.
  return value < DBL_MIN ? 0 : value;
}

double ParseDecimal(CharReader& chars) {
  DecimalReader in(chars);
  Written number;
  if (in.Peek() == '+' || in.Peek() == '-') {
    number.sign = static_cast<char>(in.Peek());
    in.Next();
  }
  DecimalDigitsRead read;
  ReadMantissa(in, number, read);
  int exponent = 0;
  bool exponent_complete = true;
  if (in.Peek() == 'E' || in.Peek() == 'D') {
    number.exponent = true;
    in.Next();
    exponent_complete = ReadExponent(in, exponent);
  }
  CheckWholeForMark(in.Peek(), number);
  if (read.any_digit && exponent_complete) {
    if (read.digits.empty()) {
      // A zero cannot overflow, yet one written with an exponent above 400 has
      // always been refused as an overflow: "0E401" raises 6, while "0E400"
      // and "0E-999" read as 0. A value with a digit other than 0 overflows
      // by its magnitude instead (DecimalValue).
      if (exponent > 400) RaiseRunTimeError(6, {0x6B76, 212});
    } else {
      number.value = DecimalValue(read.digits, read.scale + exponent);
      // A value that underflowed reads as +0, whatever its sign.
      if (number.sign == '-' && number.value != 0) number.value = -number.value;
    }
  }
  CheckTypeMark(in.Peek(), number);
  return number.value;
}

// Digits of a base up to 32 bits; 0 for none or for more than 32 bits.
double ReadUnsigned(CharReader& chars, int base) {
  std::uint64_t value = 0;
  bool any_digit = false;
  bool too_long = false;
  for (int digit; (digit = DigitValue(chars.Peek(), base)) >= 0; chars.Next()) {
    any_digit = true;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFu) {
      too_long = true;
      value &= 0xFFFFFFFFu;
    }
  }
  if (!any_digit || too_long) return 0;
  if (value <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(value));
  return static_cast<double>(value);
}

// Exactly `count` digits of a base as a number; error 2 when fewer follow.
int ReadFixedDigits(CharReader& chars, int base, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i, chars.Next()) {
    const int digit = DigitValue(chars.Peek(), base);
    if (digit < 0) RaiseRunTimeError(2, {0x6B76, 246});
    value = value * base + digit;
  }
  return value;
}

// The character number of a JIS X 0208 row and cell (each from 1):
// 256 + 94 (row - 1) + (cell - 1), so that every number lies above the
// one-byte codes; error 2 outside rows and cells 1-94.
double CharacterNumber(int row, int cell) {
  if (row < 1 || row > 94 || cell < 1 || cell > 94) RaiseRunTimeError(2, {0x6B76, 254});
  return 256 + 94 * (row - 1) + (cell - 1);
}

double ParseAmpersand(CharReader& chars) {
  chars.Next();  // the "&"
  const int form = chars.Peek();
  if (form == 'H' || form == 'O' || form == 'J' || form == 'K') chars.Next();
  double value = 0;
  if (form == 'H') {
    value = ReadUnsigned(chars, 16);
  } else if (form == 'J') {  // a JIS code: two bytes 21-7E
    const int code = ReadFixedDigits(chars, 16, 4);
    value = CharacterNumber((code >> 8) - 0x20, (code & 0xFF) - 0x20);
  } else if (form == 'K') {  // row and cell, two decimal digits each
    const int code = ReadFixedDigits(chars, 10, 4);
    value = CharacterNumber(code / 100, code % 100);
  } else {  // "&O" or "&" with octal digits
    value = ReadUnsigned(chars, 8);
  }
  while (IsBlank(chars.Peek())) chars.Next();
  CheckTypeMark(chars.Peek(), Written{value});
  return value;
}

}  // namespace

double ParseNumber(std::string_view text) {
  CharReader chars(text);
  // Only spaces, tabs and line feeds lead in; a carriage return is not one of
  // them, unlike the blanks that the decimal form skips (IsBlank). So after a
  // carriage return "&" no longer opens an "&" form: "\r&H10" reads as the
  // decimal form, which ends at the "&", and gives 0.
  while (chars.Peek() == ' ' || chars.Peek() == '\t' || chars.Peek() == '\n') chars.Next();
  return chars.Peek() == '&' ? ParseAmpersand(chars) : ParseDecimal(chars);
}

}  // namespace savings
