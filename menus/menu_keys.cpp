// ReadMenuKey: the key as a one-byte text and its KeyHex text.
#include "menus/menu_keys.h"

#include <cstdint>

#include "console/key.h"

namespace savings {

void ReadMenuKey(Program& program) {
  program.vars.key = program.console.ReadKey();
  program.vars.key_hex = KeyHex(static_cast<std::uint8_t>(program.vars.key[0]));
}

}  // namespace savings
