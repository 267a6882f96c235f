// The byte-counting text services: CharCode, HexText, LeftBytes and
// TextEqual, and the character number that CharCode and the "&J" and "&K"
// forms of ParseNumber share. The program calls HexText alone, through KeyHex
// (a key is one byte, which is its own CharCode); the others complete the
// console's text services and are tested on their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace savings {

// The character number of JIS X 0208 row `row`, cell `cell` (each from 1):
// 256 + 94 (row - 1) + (cell - 1), so that every number lies above the
// one-byte codes.
constexpr int JisCharacterNumber(int row, int cell) { return 256 + 94 * (row - 1) + (cell - 1); }

// The code of the first character: its byte, or the JIS character number of
// a two-byte character. RunTimeError 5 for an empty text or a bad trail byte.
std::uint16_t CharCode(std::string_view text);

// Uppercase hexadecimal without leading zeros; "0" for 0.
std::string HexText(std::uint32_t value);

// The first n bytes (the whole text when shorter); RunTimeError 5 for n < 0.
std::string LeftBytes(std::string_view text, int n);

// Same length and same bytes.
bool TextEqual(std::string_view a, std::string_view b);

}  // namespace savings
