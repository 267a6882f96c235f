// Raw mode on and off.
#include "frontends/terminal/raw_mode.h"

#include <cerrno>

namespace savings {

namespace {

termios RawModes(termios modes) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

void TerminalModes::Save(const std::vector<int>& fds) {
  for (int fd : fds) {
    Saved saved{fd, {}};
    if (tcgetattr(fd, &saved.modes) == 0) saved_.push_back(saved);
  }
}

int TerminalModes::EnterRaw() const {
  for (const Saved& saved : saved_) {
    termios raw = RawModes(saved.modes);
    if (tcsetattr(saved.fd, TCSANOW, &raw) != 0) return errno;
  }
  return 0;
}

int TerminalModes::PutBack() const {
  int error = 0;
  for (const Saved& saved : saved_) {
    if (tcsetattr(saved.fd, TCSADRAIN, &saved.modes) != 0 && error == 0) error = errno;
  }
  return error;
}

}  // namespace savings
