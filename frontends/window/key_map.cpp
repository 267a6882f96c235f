// The key table of the window: the same keys as in the terminal.
#include "frontends/window/key_map.h"

#include <array>

namespace savings {

namespace {

// Turns an SDL key-down into a Key in two steps: BaseKey finds the key from a fixed table, then
// the function keys, then CTRL+letter, and MapKeyDown adds the modifier flags. A key that none of
// these knows gives nullopt.
struct KeyEntry {
  SDL_Keycode sym;
  Key key;
};

const std::array<KeyEntry, 18> kKeys{{
    {SDLK_BACKSPACE, Key::Byte(0x08)},
    {SDLK_TAB, Key::Byte(0x09)},
    {SDLK_RETURN, Key::Byte(0x0D)},
    {SDLK_KP_ENTER, Key::Byte(0x0D)},
    {SDLK_ESCAPE, Key::Byte(0x1B)},
    {SDLK_DELETE, Key::Special(SpecialKey::kDel)},
    {SDLK_KP_PERIOD, Key::Special(SpecialKey::kDel)},  // seen only without NumLock
    {SDLK_INSERT, Key::Special(SpecialKey::kIns)},
    {SDLK_HOME, Key::Special(SpecialKey::kHomeClr)},
    {SDLK_END, Key::Special(SpecialKey::kHelp)},
    {SDLK_PAGEDOWN, Key::Special(SpecialKey::kRollUp)},
    {SDLK_PAGEUP, Key::Special(SpecialKey::kRollDown)},
    {SDLK_UP, Key::Special(SpecialKey::kUp)},
    {SDLK_DOWN, Key::Special(SpecialKey::kDown)},
    {SDLK_LEFT, Key::Special(SpecialKey::kLeft)},
    {SDLK_RIGHT, Key::Special(SpecialKey::kRight)},
    {SDLK_KP_BACKSPACE, Key::Byte(0x08)},
    {SDLK_KP_TAB, Key::Byte(0x09)},
}};

// The table is searched first, so CTRL does not change its keys: CTRL+TAB is still byte 0x09.
std::optional<Key> BaseKey(const SDL_Keysym& keysym, bool ctrl) {
  for (const KeyEntry& entry : kKeys) {
    if (entry.sym == keysym.sym) return entry.key;
  }
  // F11 and F12 fall through to nullopt.
  if (keysym.sym >= SDLK_F1 && keysym.sym <= SDLK_F10) {
    int n = keysym.sym - SDLK_F1 + 1;
    return Key::Special((keysym.mod & KMOD_SHIFT) ? ShiftFunctionKey(n) : FunctionKey(n));
  }
  // With CTRL held SDL sends no text, so the control codes come from here.
  if (ctrl && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    // CTRL+C gives 'c' - 'a' + 1 = 3, and Z gives 26.
    return Key::Byte(static_cast<std::uint8_t>(keysym.sym - SDLK_a + 1));
  }
  // Plain letters end here; returning them too would enter them twice, as their text input
  // follows.
  return std::nullopt;
}

}  // namespace

std::optional<Key> MapKeyDown(const SDL_Keysym& keysym) {
  bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  std::optional<Key> key = BaseKey(keysym, ctrl);
  if (!key) return std::nullopt;
  // The flags go on a copy, so the shared table entry stays as it is.
  key->ctrl = ctrl;
  key->grph = (keysym.mod & KMOD_ALT) != 0;
  return key;
}

}  // namespace savings
