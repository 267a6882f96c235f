// The browser's keys as the program's: a KeyboardEvent's `key` value with its
// modifiers becomes a Key of the original keyboard. No browser API here, so it
// builds natively too.
#pragma once

#include <optional>
#include <string_view>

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

}  // namespace savings
