// The encoding the terminal speaks, from the locale: what the input decoder
// reads and the renderer writes.
#pragma once

namespace savings {

enum class TerminalEncoding { kUtf8, kShiftJis };

}  // namespace savings
