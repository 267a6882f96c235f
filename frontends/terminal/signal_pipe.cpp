// Signal handlers that write the signal's number into a pipe.
#include "frontends/terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <vector>

namespace savings {

namespace {

extern "C" void OnSignal(int signal_number);

int g_signal_pipe[2] = {-1, -1};

// Every signal whose default action ends the process, but SIGKILL, which
// cannot be caught, SIGPIPE, which is ignored, and those of a fault of the
// program's own (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS),
// after which it cannot go on to put the terminal back: those that come
// from outside (a user, a limit, a timer), the real-time ones among them.
constexpr int kFixedEndingSignals[] = {
    SIGINT,    SIGQUIT, SIGTERM,   SIGHUP,  SIGALRM, SIGUSR1, SIGUSR2,
    SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

const std::vector<int>& EndingSignals() {
  static const std::vector<int> signals = [] {
    std::vector<int> list(std::begin(kFixedEndingSignals), std::end(kFixedEndingSignals));
    for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) list.push_back(real_time);
    return list;
  }();
  return signals;
}

// The signals handled: the ending ones, a resize, a stop and the continue.
const std::vector<int>& HandledSignals() {
  static const std::vector<int> signals = [] {
    std::vector<int> list{SIGWINCH, SIGCONT, SIGTSTP};
    list.insert(list.end(), EndingSignals().begin(), EndingSignals().end());
    return list;
  }();
  return signals;
}

struct sigaction g_old_actions[NSIG];  // by signal number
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
  for (int handled : HandledSignals()) {
    sigaction(handled, nullptr, &g_old_actions[handled]);
    // A program started with SIGINT, SIGQUIT or SIGTSTP ignored (in the
    // background of a shell without job control, say) leaves them so, and
    // the other signals that would end it too.
    if (KeptIgnored(handled) && g_old_actions[handled].sa_handler == SIG_IGN) continue;
    struct sigaction action = Action();
    // An end interrupts a write that waits on the terminal.
    if (EndsTheProgram(handled)) action.sa_flags = 0;
    sigaction(handled, &action, nullptr);
  }
  return true;
}

void RemoveSignalHandlers() {
  if (g_signal_pipe[0] < 0) return;
  sigaction(SIGPIPE, &g_old_sigpipe, nullptr);
  for (int handled : HandledSignals()) sigaction(handled, &g_old_actions[handled], nullptr);
}

int SignalPipe() { return g_signal_pipe[0]; }

bool EndsTheProgram(int signal_number) {
  const std::vector<int>& ending = EndingSignals();
  return std::find(ending.begin(), ending.end(), signal_number) != ending.end();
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
