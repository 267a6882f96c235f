// forkpty-style start of the child, and the reading loop.
#include "frontends/terminal/testing/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "testing/child_process.h"

namespace savings {

namespace {

// In the child: standard input, output and error as the options say, then
// the program with the locale and the terminal type (ExecChild).
[[noreturn]] void ExecProgram(const std::string& executable, const PtySession::Options& options,
                              int slave, const int broken_pipe[2]) {
  using Output = PtySession::Options::Output;
  int input = slave;
  // Only standard input moves to the file. The two lines after the next keep output and errors on
  // the terminal, so a program with redirected input still has a terminal to draw on.
  if (!options.stdin_file.empty()) input = open(options.stdin_file.c_str(), O_RDONLY);
  dup2(input, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  dup2(slave, STDERR_FILENO);
  if (options.output == Output::kFile)
    dup2(open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
  if (options.output == Output::kClosed) close(STDOUT_FILENO);
  // Descriptor 1 keeps the writing end alive after both pipe descriptors are closed. The reading
  // end has to be closed here too, because a write fails with EPIPE only once no process holds
  // that end.
  if (options.output == Output::kBrokenPipe) {
    dup2(broken_pipe[1], STDOUT_FILENO);
    close(broken_pipe[0]);
    close(broken_pipe[1]);
  }
  if (options.open_files_limit > 0) {
    // Inherited descriptors go first, since lowering the limit does not close those already open.
    // The limit bounds descriptor numbers: with 4, the numbers 0 to 3 are allowed, which leaves
    // only 3 to open.
    close_range(3, ~0U, 0);
    rlimit limit{static_cast<rlim_t>(options.open_files_limit),
                 static_cast<rlim_t>(options.open_files_limit)};
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  // This comes after every dup2 and open above: closed earlier, 0 to 2 would be filled again by
  // dup2, or handed out by open as the lowest free number.
  for (int fd : options.closed) close(fd);
  ChildSetup setup;
  setup.ignored = options.ignored;
  setup.argv = {executable};
  // LC_ALL overrides LANG and every other LC_ variable, so locale settings inherited from the
  // test's environment cannot change the result.
  setup.set = {"LANG=" + options.lang, "LC_ALL=" + options.lang};
  if (!options.locale_path.empty()) setup.set.push_back("LOCPATH=" + options.locale_path);
  if (options.term) {
    setup.set.push_back("TERM=" + *options.term);
  } else {
    setup.unset.push_back("TERM");
  }
  ExecChild(setup);
}

// In the session leader: starts the program in a process group of its own,
// gives it the terminal's foreground, reports its process id on `report`,
// then waits for it and ends as it ended.
[[noreturn]] void LeadJob(const std::string& executable, const PtySession::Options& options,
                          int slave, const int broken_pipe[2], int report) {
  // This pipe holds the job back until it owns the foreground. Otherwise the program could touch
  // the terminal as a background job and be stopped by SIGTTIN or SIGTTOU.
  int in_foreground[2];
  if (pipe(in_foreground) != 0) _exit(127);
  pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    // With its own writing end closed, the job reads end of file if the leader dies early, and
    // exits with 127 instead of waiting for ever.
    close(in_foreground[1]);
    char byte;
    if (read(in_foreground[0], &byte, 1) != 1) _exit(127);
    close(in_foreground[0]);
    ExecProgram(executable, options, slave, broken_pipe);
  }
  // Both sides call setpgid because either may run first after the fork; the group must exist
  // before tcsetpgrp names it.
  setpgid(job, job);
  tcsetpgrp(slave, job);
  close(in_foreground[0]);
  // The one byte sent is the empty literal's terminating null; its arrival is the signal, not its
  // value. The process id goes to the constructor, which blocks until it has it.
  if (write(in_foreground[1], "", 1) != 1 || write(report, &job, sizeof job) != sizeof job)
    _exit(127);
  int status = 0;
  // Without WUNTRACED a job stopped by SIGTSTP does not end this wait; only its exit or death
  // does.
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    // Dying of the same signal lets the test's waitpid see what happened to the program: a job
    // killed by SIGTERM is reported as killed by SIGTERM, and one that exits with 3 as exit code
    // 3. The default action is restored first, in case the signal was ignored or handled.
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

}  // namespace

PtySession::PtySession(const std::string& executable, const Options& options)
    : answer_queries_(options.answer_queries), screen_(options.rows, options.columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
  // Taken before the fork, so the program cannot have changed the modes yet.
  tcgetattr(slave_, &initial_modes_);
  int broken_pipe[2] = {-1, -1};
  if (options.output == Options::Output::kBrokenPipe && pipe(broken_pipe) != 0) std::abort();
  int report[2] = {-1, -1};
  if (options.as_job && pipe(report) != 0) std::abort();
  pid_ = fork();
  if (pid_ == 0) {
    // TIOCSCTTY needs a session leader without a controlling terminal, which setsid makes of the
    // child.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    close(master_);
    if (options.as_job) LeadJob(executable, options, slave_, broken_pipe, report[1]);
    ExecProgram(executable, options, slave_, broken_pipe);
  }
  program_pid_ = pid_;
  if (options.as_job) {
    // The parent's copy of the writing end must go before the read; otherwise a leader that died
    // without reporting would leave the read blocked.
    close(report[1]);
    if (read(report[0], &program_pid_, sizeof program_pid_) != sizeof program_pid_) std::abort();
    close(report[0]);
  }
  if (broken_pipe[0] >= 0) {
    close(broken_pipe[0]);  // nobody reads: the child's writes meet EPIPE
    close(broken_pipe[1]);
  }
}

PtySession::~PtySession() {
  // Once the child is reaped its process id may belong to another process, so nothing is killed
  // then. Under `as_job` the program is the leader's child: both are killed, but only the leader
  // can be waited for here.
  if (!exited_ && pid_ > 0) {
    if (program_pid_ != pid_) kill(program_pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  close(slave_);
}

void PtySession::Type(std::string_view bytes) {
  [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
}

// One read of up to 65536 bytes goes both to the raw log and to the screen. The parent's open
// slave_ keeps the terminal alive after the program ends, so an idle master then times out instead
// of failing with EIO.
bool PtySession::ReadOnce(int timeout_ms) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return false;
  char buffer[65536];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(n));
  screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  // Taken even when they are not sent back, so unanswered queries do not pile up in the screen.
  std::string replies = screen_.TakeReplies();
  if (answer_queries_ && !replies.empty()) Type(replies);
  return true;
}

bool PtySession::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so one that already holds succeeds even with a zero
  // timeout. The short read lets conditions unrelated to output be checked again about every
  // millisecond.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ReadOnce(1);
  }
  return true;
}

bool PtySession::WaitUnread(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return WaitUntil(done, timeout);
}

void PtySession::PumpFor(std::chrono::milliseconds duration) {
  auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) ReadOnce(10);
}

bool PtySession::Reaped(int& status) {
  // WNOHANG gives 0 while the child runs. A child can be reaped only once, so later calls return
  // false.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  exited_ = true;
  return true;
}

std::optional<int> PtySession::WaitExit(std::chrono::milliseconds timeout) {
  int status = 0;
  if (!PumpUntil([&] { return Reaped(status); }, timeout)) return std::nullopt;
  // Output written just before the end may still be in the terminal's buffer; it is drained before
  // the status is returned.
  while (ReadOnce(0)) {
  }
  return status;
}

std::optional<int> PtySession::WaitExitUnread(std::chrono::milliseconds timeout) {
  int status = 0;
  if (!WaitUntil([&] { return Reaped(status); }, timeout)) return std::nullopt;
  return status;
}

std::size_t PtySession::unread() const {
  int count = 0;
  return ioctl(master_, FIONREAD, &count) == 0 && count > 0 ? static_cast<std::size_t>(count) : 0;
}

void PtySession::Resize(int rows, int columns) {
  // The screen changes size before the program is told, so a redraw prompted by SIGWINCH meets the
  // new size.
  screen_.Resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
}

void PtySession::Signal(int signal_number) { kill(program_pid_, signal_number); }

// TCSANOW takes effect at once, without waiting for unread output to drain.
void PtySession::SetModes(const termios& modes) { tcsetattr(slave_, TCSANOW, &modes); }

termios PtySession::Modes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

std::optional<PollWait> PollWaitOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  unsigned long long args[4] = {};
  // The line holds a decimal call number and hexadecimal arguments. A running process shows the
  // word "running" instead, which fails to parse and gives nullopt.
  if (!(file >> number >> std::hex >> args[0] >> args[1] >> args[2] >> args[3]))
    return std::nullopt;
  const int fds = static_cast<int>(args[1]);
#ifdef SYS_poll
  // The timeout is a C int in a wider register, so the cast restores its sign: 0x64 is 100 ms and
  // timed, 0xffffffff is -1 and unlimited.
  if (number == SYS_poll) return PollWait{fds, static_cast<int>(args[2]) >= 0};
#endif
  if (number == SYS_ppoll) return PollWait{fds, args[2] != 0};  // a timespec, or none
  return std::nullopt;
}

char ProcessState(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The last parenthesis ends the name even if the name contains one: in "12 (a) b) S 1" the state
  // is two characters after it.
  std::size_t after_name = stat.rfind(')');  // the name may hold spaces
  return after_name == std::string::npos || after_name + 2 >= stat.size() ? 0
                                                                          : stat[after_name + 2];
}

long long BytesWritten(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long long value = 0;
  while (file >> name >> value) {
    if (name == "wchar:") return value;
  }
  return -1;
}

bool SameModes(const termios& a, const termios& b) {
  // Field by field, this leaves out line speeds and any padding bytes.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace savings
