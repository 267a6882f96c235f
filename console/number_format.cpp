// The free format and the picture format: texts built from DecimalDigits and
// RoundDigits.
#include "console/number_format.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/decimal_digits.h"
#include "console/run_time_error.h"

namespace savings {

namespace {

// The digit of the 10^place position of digits * 10^scale.
char DigitAt(const std::string& digits, int scale, int place) {
  const int index = static_cast<int>(digits.size()) - 1 - (place - scale);
  if (index < 0 || index >= static_cast<int>(digits.size())) return '0';
  return digits[index];
}

// "E", the sign of the exponent and at least two digits of it.
void AppendExponent(std::string& text, int exponent) {
  text += exponent < 0 ? "E-" : "E+";
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
}

bool IsZero(const std::string& digits) { return digits == "0"; }

// The numeric field of a picture and the literal text around it.
struct PictureField {
  std::string_view before, after;
  int integer_positions = 0;  // the "#" and "," before the point, one each
  bool point = false;
  int decimals = 0;         // the "#" after the point
  bool separators = false;  // a "," before the point asks for thousands separators
};

PictureField ReadField(std::string_view picture) {
  const auto start = picture.find('#');
  if (start == std::string_view::npos) RaiseRunTimeError(5, {0x04F4, 43});
  PictureField field;
  field.before = picture.substr(0, start);
  std::size_t i = start;
  for (; i < picture.size() && (picture[i] == '#' || picture[i] == ','); ++i) {
    ++field.integer_positions;
    field.separators |= picture[i] == ',';
  }
  if (i < picture.size() && picture[i] == '.') {
    field.point = true;
    for (++i; i < picture.size() && picture[i] == '#'; ++i) ++field.decimals;
  }
  field.after = picture.substr(i);
  const int positions = field.integer_positions + (field.point ? 1 + field.decimals : 0);
  if (positions > 24) RaiseRunTimeError(5, {0x04F4, 57});
  return field;
}

// The decimal part of a picture, when it has a point: "." and as many digits
// as the field has decimals, the first being that of 10^first_place.
void AppendDecimals(std::string& text, const PictureField& field, const std::string& digits,
                    int scale, int first_place) {
  if (!field.point) return;
  text += '.';
  for (int place = first_place; place > first_place - field.decimals; --place) {
    text += DigitAt(digits, scale, place);
  }
}

// A value too wide for the field even after "%": "%", then the digits in the
// field's own positions with an exponent ("% 12.34568E+07"), without
// separators. One integer position stays for the sign even when there is
// none, so one digit fewer stands before the point than the field has
// integer positions. The digits are not normalised: 99999999 through "####"
// rounds to 100 and shows as "% 100E+06".
std::string PictureExponentForm(const PictureField& field, Digits value) {
  int before_point = field.integer_positions - 1;
  int kept = before_point + field.decimals;  // significant digits shown
  if (kept == 0) kept = before_point = 1;
  RoundDigits(value.digits, value.scale, kept);
  const int length = static_cast<int>(value.digits.size());
  const int exponent = IsZero(value.digits) ? 0 : length + value.scale - before_point;
  const int negative = value.sign == '-' ? 1 : 0;
  std::string text = "%";
  const int spaces = field.integer_positions - before_point - negative;
  if (spaces > 0) text.append(spaces, ' ');
  if (negative) text += '-';
  // The rounded digits, with "0"s after their end, read as a whole number of
  // `kept` digits: the first is the digit of 10^(kept - 1).
  for (int i = 0; i < before_point; ++i) {
    text += DigitAt(value.digits, kept - length, kept - 1 - i);
  }
  AppendDecimals(text, field, value.digits, kept - length, kept - 1 - before_point);
  AppendExponent(text, exponent);
  return text;
}

// The value rounded to the field's decimals and right-aligned in its integer
// positions ("  0.05000", "      1,234"). A value that needs up to four
// positions more is written whole after the overflow mark "%"
// ("%1234.00000"); a wider one takes the exponent form.
std::string PictureNumber(const PictureField& field, Digits value) {
  const int negative = value.sign == '-' ? 1 : 0;
  int length = static_cast<int>(value.digits.size());
  // The significant digits down to the field's last decimal; negative when
  // the value lies wholly below it.
  const int kept = length + value.scale + field.decimals;
  Digits rounded = value;
  if (kept >= 0) RoundDigits(rounded.digits, rounded.scale, kept);
  // A value rounded away shows as zero and keeps its "-".
  if (kept < 0 || IsZero(rounded.digits)) rounded = {value.sign, "0", 0};
  length = static_cast<int>(rounded.digits.size());
  // Digits before the point; none for a value below 1.
  const int whole_digits = IsZero(rounded.digits) ? 0 : std::max(0, length + rounded.scale);
  // Integer positions needed: the digits, the "-", and one "," for each full
  // group of three after the first.
  int width = whole_digits + negative;
  if (field.separators && whole_digits > 0) width += (whole_digits - 1) / 3;
  const int room = field.integer_positions;
  if (width > room + 4) return PictureExponentForm(field, value);

  std::string text;
  if (width > room) text += '%';
  int spaces = std::max(0, room - width);
  // Below 1 a "0" stands before the point in place of one leading space.
  const bool zero_before_point = whole_digits == 0 && spaces >= 1;
  if (zero_before_point) --spaces;
  text.append(spaces, ' ');
  if (negative) text += '-';
  if (zero_before_point) text += '0';
  for (int place = whole_digits - 1; place >= 0; --place) {
    text += DigitAt(rounded.digits, rounded.scale, place);
    if (field.separators && place > 0 && place % 3 == 0) text += ',';
  }
  AppendDecimals(text, field, rounded.digits, rounded.scale, -1);
  return text;
}

}  // namespace

// At most seven significant digits: in plain form when no more than seven
// stand before the point and the last lies within seven decimal places, in
// exponent form otherwise (" 1E+07 ", " 1.5E-07 "; " .0000001 " is plain).
// No "0" stands before the point.
std::string FreeFormatText(Single v) {
  Digits value = DecimalDigits(v);
  RoundDigits(value.digits, value.scale, 7);
  const std::string& digits = value.digits;
  const int length = static_cast<int>(digits.size());
  const int scale = value.scale;
  const int before_point = length + scale;  // 0 or less below 1
  std::string text(1, value.sign);
  if (std::abs(scale) > 7 || before_point > 7) {
    text += digits[0];
    if (length > 1) text.append(".").append(digits, 1);
    AppendExponent(text, scale + length - 1);
  } else if (before_point <= 0) {
    text.append(".").append(-before_point, '0').append(digits);
  } else if (before_point < length) {
    text.append(digits, 0, before_point).append(".").append(digits, before_point);
  } else {
    text.append(digits).append(before_point - length, '0');
  }
  text += ' ';
  return text;
}

std::string PictureText(Single v, std::string_view picture) {
  const PictureField field = ReadField(picture);
  std::string text(field.before);
  text += PictureNumber(field, DecimalDigits(v));
  text += field.after;
  return text;
}

}  // namespace savings
