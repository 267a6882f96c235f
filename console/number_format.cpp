// The free format and the picture format: texts built from DecimalDigits and
// RoundDigits, and their output through PutText.
#include "console/number_format.h"

#include <cstdlib>
#include <string>
#include <string_view>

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
struct Field {
  std::string_view before, after;
  int integer_positions = 0;  // I: "#" and "," before the point
  bool point = false;
  int decimals = 0;  // F
  bool separators = false;
};

Field ReadField(std::string_view picture) {
  const auto start = picture.find('#');
  if (start == std::string_view::npos) RaiseRunTimeError(5);
  Field field;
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
  if (positions > 24) RaiseRunTimeError(5);
  return field;
}

// The decimal part of a picture: "." and F digits, when it has a point.
void AppendDecimals(std::string& text, const Field& field, const std::string& digits, int scale,
                    int first_place) {
  if (!field.point) return;
  text += '.';
  for (int place = first_place; place > first_place - field.decimals; --place) {
    text += DigitAt(digits, scale, place);
  }
}

// Steps 5 and 8 of the picture: "%" and B digits before the point with an
// exponent, in the field's width, without separators.
std::string PictureExponentForm(const Field& field, Digits value) {
  int before_point = field.integer_positions - 1;
  int kept = before_point + field.decimals;
  if (kept == 0) kept = before_point = 1;
  RoundDigits(value.digits, value.scale, kept);
  const int n = static_cast<int>(value.digits.size());
  const int exponent = IsZero(value.digits) ? 0 : n + value.scale - before_point;
  const int negative = value.sign == '-' ? 1 : 0;
  std::string text = "%";
  const int spaces = field.integer_positions - before_point - negative;
  if (spaces > 0) text.append(spaces, ' ');
  if (negative) text += '-';
  // D padded with "0"s to `kept` digits: placed so that its first digit is
  // that of 10^(kept - 1).
  for (int i = 0; i < before_point; ++i) text += DigitAt(value.digits, kept - n, kept - 1 - i);
  AppendDecimals(text, field, value.digits, kept - n, kept - 1 - before_point);
  AppendExponent(text, exponent);
  return text;
}

// Steps 3 to 7 of the picture: the value rounded to F decimals in I integer
// positions, or marked with "%" when it needs up to four more.
std::string PictureNumber(const Field& field, Digits value) {
  const int negative = value.sign == '-' ? 1 : 0;
  int n = static_cast<int>(value.digits.size());
  const int m = n + value.scale + field.decimals;
  Digits rounded = value;
  if (m >= 0) RoundDigits(rounded.digits, rounded.scale, m);
  if (m < 0 || IsZero(rounded.digits)) rounded = {value.sign, "0", 0};
  n = static_cast<int>(rounded.digits.size());
  const int q = IsZero(rounded.digits) ? 0 : std::max(0, n + rounded.scale);
  int width = q + negative;
  if (field.separators && q > 0) width += (q - 1) / 3;
  const int room = field.integer_positions;
  if (width > room + 4) return PictureExponentForm(field, value);

  std::string text;
  if (width > room) text += '%';
  int spaces = std::max(0, room - width);
  const bool zero_before_point = q == 0 && spaces >= 1;
  if (zero_before_point) --spaces;
  text.append(spaces, ' ');
  if (negative) text += '-';
  if (zero_before_point) text += '0';
  for (int place = q - 1; place >= 0; --place) {
    text += DigitAt(rounded.digits, rounded.scale, place);
    if (field.separators && place > 0 && place % 3 == 0) text += ',';
  }
  AppendDecimals(text, field, rounded.digits, rounded.scale, -1);
  return text;
}

}  // namespace

std::string FreeFormatText(Single v) {
  Digits value = DecimalDigits(v);
  RoundDigits(value.digits, value.scale, 7);
  const std::string& d = value.digits;
  const int n = static_cast<int>(d.size());
  const int k = value.scale;
  const int p = n + k;  // digits before the point
  std::string text(1, value.sign);
  if (std::abs(k) > 7 || p > 7) {
    text += d[0];
    if (n > 1) text.append(".").append(d, 1);
    AppendExponent(text, k + n - 1);
  } else if (p <= 0) {
    text.append(".").append(-p, '0').append(d);
  } else if (p < n) {
    text.append(d, 0, p).append(".").append(d, p);
  } else {
    text.append(d).append(p - n, '0');
  }
  text += ' ';
  return text;
}

std::string PictureText(Single v, std::string_view picture) {
  const Field field = ReadField(picture);
  std::string text(field.before);
  text += PictureNumber(field, DecimalDigits(v));
  text += field.after;
  return text;
}

void PutNumber(Console& console, Single v, Ending ending) {
  console.PutText(FreeFormatText(v), ending);
}

void PutPicture(Console& console, Single v, std::string_view picture, Ending ending) {
  console.PutText(PictureText(v, picture), ending);
}

}  // namespace savings
