// CharCode, HexText, LeftBytes and TextEqual: texts counted in bytes, with
// CharCode alone looking at the Shift-JIS pair of a two-byte character.
#include "console/text_services.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/run_time_error.h"
#include "console/shift_jis.h"

namespace savings {

namespace {

// The JIS X 0208 character number of a Shift-JIS pair. Each lead byte covers
// two rows: trail bytes 40-9E (without 7F) the first, 9F-FC the second.
std::uint16_t CharacterNumber(std::uint8_t lead, std::uint8_t trail) {
  int row = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2 + 1;
  int cell;
  if (trail >= 0x9F) {
    ++row;
    cell = trail - 0x9F + 1;
  } else {
    cell = trail - 0x40 + 1 - (trail > 0x7F ? 1 : 0);
  }
  return static_cast<std::uint16_t>(JisCharacterNumber(row, cell));
}

}  // namespace

std::uint16_t CharCode(std::string_view text) {
  if (text.empty()) RaiseRunTimeError(5, {0x3273, 34});
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (text.size() == 1 || !IsLeadByte(lead)) return lead;
  const auto trail = static_cast<std::uint8_t>(text[1]);
  if (!IsTrailByte(trail)) RaiseRunTimeError(5, {0x3273, 38});
  return CharacterNumber(lead, trail);
}

std::string HexText(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text += kDigits[value % 16];
    value /= 16;
  } while (value != 0);
  std::reverse(text.begin(), text.end());
  return text;
}

std::string LeftBytes(std::string_view text, int n) {
  if (n < 0) RaiseRunTimeError(5, {0x3273, 54});
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

bool TextEqual(std::string_view a, std::string_view b) { return a == b; }

}  // namespace savings
