// forkpty-style start of the child, and the reading loop.
#include "frontends/terminal/testing/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace savings {

PtySession::PtySession(const std::string& executable, const Options& options)
    : answer_queries_(options.answer_queries), screen_(options.rows, options.columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
  tcgetattr(slave_, &initial_modes_);
  int broken_pipe[2] = {-1, -1};
  if (options.output == Options::Output::kBrokenPipe && pipe(broken_pipe) != 0) std::abort();
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    int input = slave_;
    if (!options.stdin_file.empty()) input = open(options.stdin_file.c_str(), O_RDONLY);
    dup2(input, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    dup2(slave_, STDERR_FILENO);
    if (options.output == Options::Output::kFile)
      dup2(open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    if (options.output == Options::Output::kClosed) close(STDOUT_FILENO);
    if (options.output == Options::Output::kBrokenPipe) {
      dup2(broken_pipe[1], STDOUT_FILENO);
      close(broken_pipe[0]);
      close(broken_pipe[1]);
    }
    close(master_);
    setenv("LANG", options.lang.c_str(), 1);
    setenv("LC_ALL", options.lang.c_str(), 1);
    if (!options.locale_path.empty()) setenv("LOCPATH", options.locale_path.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (broken_pipe[0] >= 0) {
    close(broken_pipe[0]);  // nobody reads: the child's writes meet EPIPE
    close(broken_pipe[1]);
  }
}

PtySession::~PtySession() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  close(slave_);
}

void PtySession::Type(std::string_view bytes) {
  [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
}

bool PtySession::ReadOnce(int timeout_ms) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return false;
  char buffer[65536];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(n));
  screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  std::string replies = screen_.TakeReplies();
  if (answer_queries_ && !replies.empty()) Type(replies);
  return true;
}

bool PtySession::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ReadOnce(1);
  }
  return true;
}

void PtySession::PumpFor(std::chrono::milliseconds duration) {
  auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) ReadOnce(10);
}

std::optional<int> PtySession::WaitExit(std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      while (ReadOnce(0)) {
      }
      return status;
    }
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    ReadOnce(1);
  }
}

void PtySession::Resize(int rows, int columns) {
  screen_.Resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
}

void PtySession::Signal(int signal_number) { kill(pid_, signal_number); }

termios PtySession::Modes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace savings
