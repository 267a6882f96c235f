// Helpers shared by the tests that drive the calculation screens through the
// whole program: the keys that open a screen and type its entries, and the
// widths of the rows read back.
#pragma once

#include <string>
#include <vector>

#include "calc/variables.h"
#include "console/shift_jis.h"

namespace savings {

// Main menu key, period menu key (item numbers follow SolveFor's order),
// then each entry ended by RETURN.
inline std::string CalcScreenKeys(CompoundingPeriod period, SolveFor solve_for,
                                  const std::vector<std::string>& entries = {}) {
  std::string keys{static_cast<char>('1' + static_cast<int>(period)),
                   static_cast<char>('1' + static_cast<int>(solve_for))};
  for (const std::string& entry : entries) keys += entry + "\r";
  return keys;
}

inline std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Text-screen columns of a UTF-8 text: its Shift-JIS bytes.
inline int Width(const std::string& utf8) { return static_cast<int>(Utf8ToSjis(utf8).size()); }

}  // namespace savings
