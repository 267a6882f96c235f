// The terminal modes: saved as found, raw while the screens run, put back at
// the end. Raw mode takes every byte as typed (CTRL+C, CTRL+S and CTRL+Z
// included), with no echo and no output processing (the program writes
// CR LF itself).
#pragma once

#include <termios.h>

#include <vector>

namespace savings {

class TerminalModes {
 public:
  // Reads the modes of every terminal in `fds` before any is changed:
  // /dev/tty may be the same terminal as standard input under another
  // device number, and its modes read after the change would be put back
  // raw. A descriptor whose modes cannot be read is left alone.
  void Save(const std::vector<int>& fds);
  // Puts every saved terminal into raw mode (TCSANOW keeps the keys typed
  // before); the errno of the first that refused, or 0.
  int EnterRaw() const;
  // Puts back the modes saved, after the output written has gone out
  // (`drain`) or at once; the errno of the first that refused, or 0.
  int PutBack(bool drain = true) const;

 private:
  struct Saved {
    int fd;
    termios modes;
  };
  std::vector<Saved> saved_;
};

}  // namespace savings
