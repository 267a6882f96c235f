// The table of the browser's named keys and the CTRL+letter codes.
#include "frontends/web/dom_keys.h"

#include <array>
#include <cstdint>

namespace savings {

namespace {

struct NamedKey {
  std::string_view name;  // KeyboardEvent.key
  Key key;
};

constexpr Key ByteKey(std::uint8_t byte) { return Key{byte}; }
constexpr Key SpecialOf(SpecialKey key) { return Key{static_cast<std::uint16_t>(key)}; }

// The keys of a modern keyboard that stand for the original's: Backspace is
// BS, End is HELP, Page Down scrolls the text up (ROLL UP) and Page Up down.
constexpr std::array kNamedKeys{
    NamedKey{"Backspace", ByteKey(0x08)},
    NamedKey{"Tab", ByteKey(0x09)},
    NamedKey{"Enter", ByteKey(0x0D)},
    NamedKey{"Escape", ByteKey(0x1B)},
    NamedKey{"Insert", SpecialOf(SpecialKey::kIns)},
    NamedKey{"Delete", SpecialOf(SpecialKey::kDel)},
    NamedKey{"Home", SpecialOf(SpecialKey::kHomeClr)},
    NamedKey{"End", SpecialOf(SpecialKey::kHelp)},
    NamedKey{"PageDown", SpecialOf(SpecialKey::kRollUp)},
    NamedKey{"PageUp", SpecialOf(SpecialKey::kRollDown)},
    NamedKey{"ArrowUp", SpecialOf(SpecialKey::kUp)},
    NamedKey{"ArrowDown", SpecialOf(SpecialKey::kDown)},
    NamedKey{"ArrowLeft", SpecialOf(SpecialKey::kLeft)},
    NamedKey{"ArrowRight", SpecialOf(SpecialKey::kRight)},
};

// "F1" to "F10"; F11 and F12 stay the browser's (full screen, developer tools).
std::optional<int> FunctionKeyNumber(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 10 || (key.size() == 3 && key[1] == '0')) return std::nullopt;
  return n;
}

std::optional<Key> NamedOrFunctionKey(std::string_view key, bool shift) {
  for (const NamedKey& named : kNamedKeys)
    if (named.name == key) return named.key;
  if (auto n = FunctionKeyNumber(key))
    return Key::Special(shift ? ShiftFunctionKey(*n) : FunctionKey(*n));
  return std::nullopt;
}

// CTRL with a letter: 0x01 to 0x1A. W and T close and open the browser's tabs.
std::optional<Key> ControlLetter(std::string_view key) {
  if (key.size() != 1) return std::nullopt;
  char letter = key[0];
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z' || letter == 'w' || letter == 't') return std::nullopt;
  return ByteKey(static_cast<std::uint8_t>(letter - 'a' + 1));
}

}  // namespace

std::optional<Key> KeyFromDom(std::string_view key, unsigned modifiers) {
  if (modifiers & kDomMeta) return std::nullopt;
  bool ctrl = modifiers & kDomCtrl;
  std::optional<Key> mapped = NamedOrFunctionKey(key, modifiers & kDomShift);
  if (!mapped && ctrl) mapped = ControlLetter(key);
  if (!mapped) return std::nullopt;
  mapped->ctrl = ctrl;
  mapped->grph = modifiers & kDomAlt;
  return mapped;
}

}  // namespace savings
