// The key loop of the menus and the command bar: a key read into the
// variables with its KeyHex text, then compared with a table of keys.
#pragma once

#include <span>

#include "calc/screen_state.h"

namespace savings {

// Reads one key into `key` and `key_hex`.
void ReadMenuKey(ScreenContext& context);

// A key that a menu or the command bar takes, by its KeyHex text, and where
// it leads.
template <typename Next>
struct KeyAction {
  const char* key_hex;
  Next next;
};

// Reads keys, beeping at every other one, until one matches the table; the
// table is tested in its own order.
template <typename Next>
Next ChooseByKey(ScreenContext& context, std::span<const KeyAction<Next>> actions) {
  for (;;) {
    ReadMenuKey(context);
    for (const KeyAction<Next>& action : actions) {
      if (context.vars.key_hex == action.key_hex) return action.next;
    }
    context.console.Beep();
  }
}

}  // namespace savings
