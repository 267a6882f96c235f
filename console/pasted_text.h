// Pasted text as the keys it types, for the window and the page alike: the
// characters as typed (each as its Shift-JIS bytes), a line end as RETURN,
// and never more than one entry holds, so that a paste cannot run on into
// the screens after the entry it was meant for.
#pragma once

#include <string_view>
#include <vector>

#include "console/key.h"

namespace savings {

struct PastedKeys {
  std::vector<Key> keys;
  // Characters left out: without a Shift-JIS form, control characters other
  // than TAB, broken UTF-8, and a line cut at the entry's capacity (counted
  // once). The front-end rings the bell for each, as for typed text.
  int refused = 0;
};

// The keys of the first line of `utf8`: at most LineBuffer::kCapacity bytes
// of characters, then RETURN when the line ended within them. The rest of the
// text is not typed.
PastedKeys PasteAsKeys(std::string_view utf8);

}  // namespace savings
