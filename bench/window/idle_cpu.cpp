// The window's CPU time while it waits for a key: savings-window is started
// on an X display (a private Xvfb when one is installed, else the DISPLAY
// given) or, failing both, SDL's offscreen driver, left at its main menu, and
// its user and system time read from /proc over a few seconds.
//
// Usage: idle_cpu [SECONDS]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_cpu.h"

namespace {

// Starts a program with its output silenced.
pid_t Spawn(std::vector<const char*> argv) {
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  return pid;
}

bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  const char* display = "offscreen driver (SDL polls there: not the figure of a real display)";
  pid_t xvfb = -1;
  if (std::system("command -v Xvfb >/dev/null 2>&1") == 0) {
    xvfb = Spawn({"Xvfb", ":97", "-nolisten", "tcp", "-screen", "0", "1600x1000x24"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    setenv("DISPLAY", ":97", 1);
    display = "Xvfb";
  } else if (std::getenv("DISPLAY") != nullptr) {
    display = "X display";
  } else {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  pid_t window = Spawn({SAVINGS_WINDOW});
  std::this_thread::sleep_for(std::chrono::seconds(2));  // started, menu drawn
  long before = savings::CpuTicks(window);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  long after = savings::CpuTicks(window);
  bool ran = Running(window);
  Stop(window);
  if (xvfb > 0) Stop(xvfb);
  if (!ran) {
    std::fprintf(stderr, "idle_cpu: savings-window did not keep running on %s\n", display);
    return 1;
  }
  double ms =
      static_cast<double>(after - before) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf("savings-window idle on %s: %.0f ms CPU in %d s (%.3f%%)\n", display, ms, seconds,
              ms / (seconds * 10.0));
  return 0;
}
