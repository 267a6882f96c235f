// build/savings (SAVINGS_EXE, defined by each test target) on a
// pseudo-terminal, with the waits that its tests share.
#pragma once

#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/testing/pty_session.h"

namespace savings {

struct SavingsRun {
  PtySession session;
  explicit SavingsRun(const PtySession::Options& options = {}) : session(SAVINGS_EXE, options) {}
  VtermScreen& screen() { return session.screen(); }
  bool WaitForText(int row, std::string_view text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return session.PumpUntil([&] { return screen().RowText(row).find(text) != std::string::npos; },
                             timeout);
  }
  // The whole menu: its prompt, then the frame's bottom row, the last cells
  // of the frame (one write can reach the pseudo-terminal's reader in parts).
  bool WaitForMainMenu() {
    return WaitForText(17, "処理番号を選択して下さい") && WaitForText(19, "╧┘");
  }
  // Whether the program waits for a key with nothing pending: blocked, with
  // no time limit, in its poll of the terminal and of its signals.
  bool WaitingForKey() {
    std::optional<PollWait> wait = PollWaitOf(session.pid());
    return wait && wait->fds == 2 && !wait->timed;
  }
  // Until the program waits for a key, the output read meanwhile.
  bool WaitForKeyWait() {
    return session.PumpUntil([&] { return WaitingForKey(); });
  }
  // Whether the program is in the closing prompt's pause: blocked in a timed
  // poll of its signals alone, the terminal not read.
  bool Pausing() {
    std::optional<PollWait> wait = PollWaitOf(session.pid());
    return wait && wait->fds == 1 && wait->timed;
  }
  // Whether the terminal's modes are as they were before the program ran.
  bool ModesPutBack() { return SameModes(session.Modes(), session.initial_modes()); }
};

// The exit code of a process that exited, else -1.
inline int Exited(const std::optional<int>& status) {
  return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

}  // namespace savings
