// ReadMenuKey: the key as a one-byte text and its KeyHex text.
#include "menus/menu_keys.h"

#include <cstdint>

#include "console/key.h"

namespace savings {

void ReadMenuKey(ScreenContext& context) {
  context.vars.key = context.console.ReadKey();
  context.vars.key_hex = KeyHex(static_cast<std::uint8_t>(context.vars.key[0]));
}

}  // namespace savings
