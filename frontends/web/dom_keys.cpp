// The table of the browser's named keys and the CTRL+letter codes, and the
// page's typed text through the one UTF-8 decoder. The events themselves are
// taken in page/screen.js and passed on in main.cpp.
#include "frontends/web/dom_keys.h"

#include <array>
#include <cstdint>

#include "console/shift_jis.h"

namespace savings {

namespace {

struct NamedKey {
  std::string_view name;  // KeyboardEvent.key
  Key key;
};

// The keys of a modern keyboard that stand for the original's: Backspace is
// BS, End is HELP, Page Down scrolls the text up (ROLL UP) and Page Up down.
constexpr std::array kNamedKeys{
    NamedKey{"Backspace", Key::Byte(0x08)},
    NamedKey{"Tab", Key::Byte(0x09)},
    NamedKey{"Enter", Key::Byte(0x0D)},
    NamedKey{"Escape", Key::Byte(0x1B)},
    NamedKey{"Insert", Key::Special(SpecialKey::kIns)},
    NamedKey{"Delete", Key::Special(SpecialKey::kDel)},
    NamedKey{"Home", Key::Special(SpecialKey::kHomeClr)},
    NamedKey{"End", Key::Special(SpecialKey::kHelp)},
    NamedKey{"PageDown", Key::Special(SpecialKey::kRollUp)},
    NamedKey{"PageUp", Key::Special(SpecialKey::kRollDown)},
    NamedKey{"ArrowUp", Key::Special(SpecialKey::kUp)},
    NamedKey{"ArrowDown", Key::Special(SpecialKey::kDown)},
    NamedKey{"ArrowLeft", Key::Special(SpecialKey::kLeft)},
    NamedKey{"ArrowRight", Key::Special(SpecialKey::kRight)},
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
  return Key::Byte(static_cast<std::uint8_t>(letter - 'a' + 1));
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

DomText KeysFromDomText(std::string_view utf8) {
  TypedText typed = TypedTextToSjis(utf8);
  DomText text{{}, typed.refused};
  for (char byte : typed.sjis) text.keys.push_back(Key::Byte(static_cast<std::uint8_t>(byte)));
  return text;
}

}  // namespace savings
