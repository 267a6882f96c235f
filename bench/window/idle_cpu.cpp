// The window's CPU time while it waits for a key: savings-window is started
// on an X display (a private Xvfb when one is installed, else the DISPLAY
// given) or, failing both, SDL's offscreen driver, left at its main menu, and
// its user and system time read from /proc over a few seconds.
//
// Usage: idle_cpu [SECONDS]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "bench/process_cpu.h"
#include "testing/child_process.h"
#include "testing/xvfb_display.h"

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  const char* display = "offscreen driver (SDL polls there: not the figure of a real display)";
  std::optional<savings::XvfbDisplay> xvfb;
  if (savings::Installed("Xvfb")) {
    xvfb.emplace();
    if (!xvfb->ready()) {
      std::fprintf(stderr, "idle_cpu: Xvfb did not start\n");
      return 1;
    }
    setenv("DISPLAY", xvfb->display().c_str(), 1);
    display = "Xvfb";
  } else if (std::getenv("DISPLAY") != nullptr) {
    display = "X display";
  } else {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  savings::ChildSetup setup;
  setup.argv = {SAVINGS_WINDOW};
  setup.stdout_file = setup.stderr_file = "/dev/null";
  savings::ChildProcess window(setup);
  std::this_thread::sleep_for(std::chrono::seconds(2));  // started, menu drawn
  long before = savings::CpuTicks(window.pid());
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  long after = savings::CpuTicks(window.pid());
  bool ran = window.Running();
  window.Terminate();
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
