// Keys as the front-ends deliver them: a byte 0-255, or a special key of the
// original keyboard (function keys and editing keys), which has no byte of its
// own. Modifier flags matter only for the filtering that ReadKey applies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace savings {

enum class SpecialKey : std::uint16_t {
  kF1 = 0x100,          // F1 to F10 follow in order
  kShiftF1 = kF1 + 10,  // SHIFT+F1 to SHIFT+F10 follow in order
  kRollUp = kShiftF1 + 10,
  kRollDown,
  kIns,
  kDel,
  kUp,
  kLeft,
  kRight,
  kDown,
  kHomeClr,
  kHelp,
};

struct Key {
  // 0-255: a byte; 0x100 and above: a SpecialKey.
  std::uint16_t code = 0;
  bool ctrl = false;
  bool grph = false;

  static constexpr Key Byte(std::uint8_t byte) { return Key{byte}; }
  static constexpr Key Special(SpecialKey key) { return Key{static_cast<std::uint16_t>(key)}; }

  bool IsByte() const { return code < 0x100; }
  std::uint8_t byte() const { return static_cast<std::uint8_t>(code); }
  SpecialKey special() const { return static_cast<SpecialKey>(code); }
  bool IsFunctionKey() const {
    return code >= 0x100 && code < static_cast<std::uint16_t>(SpecialKey::kRollUp);
  }
  bool IsEditingKey() const { return code >= static_cast<std::uint16_t>(SpecialKey::kRollUp); }

  friend bool operator==(const Key&, const Key&) = default;
};

constexpr SpecialKey FunctionKey(int n) {  // F1..F10 for n = 1..10
  return static_cast<SpecialKey>(static_cast<int>(SpecialKey::kF1) + n - 1);
}
constexpr SpecialKey ShiftFunctionKey(int n) {  // SHIFT+F1..F10
  return static_cast<SpecialKey>(static_cast<int>(SpecialKey::kShiftF1) + n - 1);
}

// The code an editing key delivers after its 0xFF prefix: ROLL UP 0x18,
// ROLL DOWN 0x19, INS 0x12, DEL 0x7F, up 0x1E, left 0x1D, right 0x1C,
// down 0x1F, HOME/CLR 0x0B, HELP 0x0E. nullopt for a function key.
std::optional<std::uint8_t> EditingCode(SpecialKey key);

// Keys that the keyboard drops while a modifier is held: ESC, BS, TAB and
// RETURN with GRPH, and the editing keys with CTRL or GRPH.
bool IsDroppedByModifier(const Key& key);

// The uppercase hexadecimal text of a key code without leading zeros:
// "8" for BS, "1B" for ESC, "0" for 0.
std::string KeyHex(std::uint8_t code);

}  // namespace savings
