// Editing codes of the special keys and the KeyHex text.
#include "console/key.h"

#include <string>

namespace savings {

// Three stateless translations: special keys to the codes the line editor looks up, keys with
// modifiers to a drop decision, bytes to hexadecimal digits. A special key without a case gives
// nullopt.
std::optional<std::uint8_t> EditingCode(SpecialKey key) {
  switch (key) {
    case SpecialKey::kRollUp: return 0x18;
    case SpecialKey::kRollDown: return 0x19;
    case SpecialKey::kIns: return 0x12;
    case SpecialKey::kDel: return 0x7F;
    case SpecialKey::kUp: return 0x1E;
    case SpecialKey::kLeft: return 0x1D;
    case SpecialKey::kRight: return 0x1C;
    case SpecialKey::kDown: return 0x1F;
    case SpecialKey::kHomeClr: return 0x0B;
    case SpecialKey::kHelp: return 0x0E;
    default: return std::nullopt;
  }
}

bool IsDroppedByModifier(const Key& key) {
  // Editing keys have codes above 0xFF, so they are settled before byte() could truncate them.
  if (key.IsEditingKey()) return key.ctrl || key.grph;
  if (!key.IsByte() || !key.grph) return false;
  std::uint8_t byte = key.byte();
  return byte == 0x1B || byte == 0x08 || byte == 0x09 || byte == 0x0D;
}

// Uppercase hexadecimal without a leading zero: "8", "1B", "0".
std::string KeyHex(std::uint8_t code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // 0x1B is 27: 27 / 16 gives '1', 27 % 16 gives 'B'.
  if (code >= 16) text += kDigits[code / 16];
  text += kDigits[code % 16];
  return text;
}

}  // namespace savings
