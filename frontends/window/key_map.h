// The keys of a modern keyboard as the keys of the original one, from SDL's
// key-down events. Characters arrive separately, as SDL text input.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <optional>

#include "console/key.h"

namespace savings {

// The key a key-down event delivers: the control keys (BS, TAB, RETURN,
// ESC), CTRL+letter, the function and editing keys; nullopt for keys whose
// character comes as text input and for keys without a meaning here. CTRL and
// ALT (as GRPH) set the key's flags.
std::optional<Key> MapKeyDown(const SDL_Keysym& keysym);

}  // namespace savings
