// Signal handlers that write the signal's number into a pipe.
#include "frontends/terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

namespace savings {

namespace {

extern "C" void OnSignal(int signal_number);

int g_signal_pipe[2] = {-1, -1};

constexpr int kHandledSignals[] = {SIGWINCH, SIGCONT, SIGTSTP, SIGINT,  SIGQUIT,
                                   SIGTERM,  SIGHUP,  SIGALRM, SIGUSR1, SIGUSR2};
struct sigaction g_old_actions[std::size(kHandledSignals)];
struct sigaction g_old_sigpipe;
volatile std::sig_atomic_t g_ending_signal = 0;

struct sigaction Action() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return action;
}

// SIGTERM and SIGHUP have always been taken.
bool KeptIgnored(int signal_number) {
  return signal_number == SIGTSTP ||
         (EndsTheProgram(signal_number) && signal_number != SIGTERM && signal_number != SIGHUP);
}

extern "C" void OnSignal(int signal_number) {
  int saved_errno = errno;
  if (EndsTheProgram(signal_number) && g_ending_signal == 0) g_ending_signal = signal_number;
  char byte = static_cast<char>(signal_number);
  [[maybe_unused]] ssize_t written = write(g_signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

}  // namespace

bool InstallSignalHandlers() {
  if (pipe2(g_signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_signal_pipe[0] = g_signal_pipe[1] = -1;
    return false;
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &g_old_sigpipe);
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], nullptr, &g_old_actions[i]);
    // A program started with SIGINT, SIGQUIT or SIGTSTP ignored (in the
    // background of a shell without job control, say) leaves them so, and
    // the other signals that would end it too.
    if (KeptIgnored(kHandledSignals[i]) && g_old_actions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action = Action();
    // An end interrupts a write that waits on the terminal.
    if (EndsTheProgram(kHandledSignals[i])) action.sa_flags = 0;
    sigaction(kHandledSignals[i], &action, nullptr);
  }
  return true;
}

void RemoveSignalHandlers() {
  if (g_signal_pipe[0] < 0) return;
  sigaction(SIGPIPE, &g_old_sigpipe, nullptr);
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i)
    sigaction(kHandledSignals[i], &g_old_actions[i], nullptr);
}

int SignalPipe() { return g_signal_pipe[0]; }

bool EndsTheProgram(int signal_number) {
  for (int ending : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2}) {
    if (signal_number == ending) return true;
  }
  return false;
}

int EndingSignal() { return g_ending_signal; }

void StopAsTold() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  std::raise(SIGTSTP);
  struct sigaction action = Action();
  sigaction(SIGTSTP, &action, nullptr);
}

int NextSignal() {
  if (g_signal_pipe[0] < 0) return 0;
  char byte;
  return read(g_signal_pipe[0], &byte, 1) == 1 ? static_cast<unsigned char>(byte) : 0;
}

}  // namespace savings
