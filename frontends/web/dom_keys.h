// The browser's keys as the program's: a KeyboardEvent's `key` value with its
// modifiers becomes a Key of the original keyboard, and the text typed into
// the page's field becomes the Shift-JIS keys it stands for. No browser API
// here, so it builds natively too. The page's key handling is in three
// places: screen.js takes the events, web/main.cpp passes them on, and this
// file says which keys they are.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace savings {

// Modifier bits as the page passes them.
enum DomModifier : unsigned {
  kDomShift = 1,
  kDomCtrl = 2,
  kDomAlt = 4,
  kDomMeta = 8,
};

// The key a keydown stands for, or nullopt when the browser keeps it: printable
// characters (they arrive as text input instead), keys the keyboard of the
// original machine does not have, CTRL+W and CTRL+T (the browser's own tab
// keys), and anything with META. The page suppresses the browser's default
// action exactly for the keys that map. ALT stands for GRPH.
std::optional<Key> KeyFromDom(std::string_view key, unsigned modifiers);

// Text from the page's field (its input method's among it), as UTF-8: one
// key per Shift-JIS byte, and how many pieces are refused with the bell (no
// Shift-JIS form, or ill-formed UTF-8).
struct DomText {
  std::vector<Key> keys;
  int refused = 0;
};
DomText KeysFromDomText(std::string_view utf8);

}  // namespace savings
