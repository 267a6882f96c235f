// Raw mode on and off.
#include "frontends/terminal/raw_mode.h"

#include <cerrno>

namespace savings {

namespace {

// Works on a copy, so the modes in saved_ stay as found for PutBack.
termios RawModes(termios modes) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CSIZE is a mask of several bits, cleared first so that CS8 does not mix with the old size.
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  // A blocking read returns as soon as one byte is there, with no timeout.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// A signal may interrupt the wait for the output to drain: asked again.
int SetModes(int fd, int when, const termios& modes) {
  while (tcsetattr(fd, when, &modes) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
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
    // Terminals earlier in the list are already raw on this return; PutBack covers them, since it
    // goes through all of saved_.
    if (int error = SetModes(saved.fd, TCSANOW, RawModes(saved.modes))) return error;
  }
  return 0;
}

int TerminalModes::PutBack(bool drain) const {
  int first_error = 0;
  for (const Saved& saved : saved_) {
    int error = SetModes(saved.fd, drain ? TCSADRAIN : TCSANOW, saved.modes);
    // The loop goes on after a failure, so one refusal does not leave later terminals raw: results
    // 0, 5, 25 return 5.
    if (first_error == 0) first_error = error;
  }
  return first_error;
}

}  // namespace savings
