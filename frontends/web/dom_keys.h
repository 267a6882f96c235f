// The browser's keys as the program's: a KeyboardEvent's `key` value with its
// modifiers becomes a Key of the original keyboard, and a typed character
// becomes its Shift-JIS bytes. No browser API here, so it builds natively too.
#pragma once

#include <optional>
#include <string>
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

// The Shift-JIS bytes of one typed character (one or two), or nullopt when it
// has no Shift-JIS form and is refused with the bell.
std::optional<std::string> TypedCharacter(char32_t code_point);

}  // namespace savings
