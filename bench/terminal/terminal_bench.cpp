// Measures the terminal program on a pseudo-terminal, in one run: start to
// the drawn main menu and exit against starting a trivial process, the bytes
// of the first frame and of a key that changes nothing, and the CPU time
// spent while waiting for a key. The bytes of a whole session, step by step,
// are redraw_bench's.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/process_cpu.h"
#include "frontends/terminal/testing/pty_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using savings::CpuTicks;
using savings::PtySession;

constexpr int kRuns = 30;

bool MainMenuDrawn(PtySession& session) {
  return session.screen().RowText(17).find("処理番号") != std::string::npos;
}

double StartDrawExit() {
  auto start = Clock::now();
  PtySession session(SAVINGS_EXE, {});
  if (!session.PumpUntil([&] { return MainMenuDrawn(session); })) std::abort();
  session.Type("0");
  if (!session.WaitExit()) std::abort();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double StartTrivial() {
  auto start = Clock::now();
  PtySession session("/bin/true", {});
  if (!session.WaitExit()) std::abort();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  double program = 0, trivial = 0;
  for (int i = 0; i < kRuns; ++i) {  // interleaved, so both see the same machine
    program += StartDrawExit();
    trivial += StartTrivial();
  }
  std::printf("start, main menu drawn, exit: %.2f ms (mean of %d)\n", program / kRuns, kRuns);
  std::printf("starting /bin/true on a pty:  %.2f ms\n", trivial / kRuns);
  std::printf("ratio: %.2f\n", program / trivial);

  PtySession session(SAVINGS_EXE, {});
  session.PumpUntil([&] { return MainMenuDrawn(session); });
  session.PumpFor(200ms);
  std::size_t first_frame = session.bytes_read();
  session.Type("x");
  session.PumpFor(200ms);
  std::size_t refused_key = session.bytes_read() - first_frame;
  std::printf("first frame: %zu bytes\n", first_frame);
  std::printf(
      "a refused key (x): %zu bytes (%s)\n", refused_key,
      session.output().substr(first_frame) == "\a" ? "the bell alone" : "more than the bell");
  session.Type("1");
  session.PumpFor(200ms);
  std::printf("key 1 (the period menu drawn): %zu bytes\n",
              session.bytes_read() - first_frame - refused_key);

  long before = CpuTicks(session.pid());
  session.PumpFor(2000ms);
  long after = CpuTicks(session.pid());
  std::printf("CPU while waiting 2 s for a key: %ld ticks of %ld per second\n", after - before,
              sysconf(_SC_CLK_TCK));
  session.Type("\x7f");
  session.WaitExit();
  return 0;
}
