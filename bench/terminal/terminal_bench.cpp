// Measures the terminal program on a pseudo-terminal, in one run: start to
// the drawn main menu and exit against starting a trivial process, the bytes
// of the first frame and of a key that changes nothing, and the CPU time
// spent while waiting for a key. Then the bytes the terminal is sent for the
// first frame, a whole session and each typed digit, with terminals that
// answer the width question one way or the other or not at all, beside the
// same frames shown by an ncurses program (NCURSES_FRAMES) and beside the
// least a first frame can cost: the UTF-8 of its characters.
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

// Reads until the output has been quiet for a while: a frame can arrive in
// parts, and the line art follows the text.
void Settle(PtySession& session) { session.PumpFor(150ms); }

enum class Answer { kOneColumn, kTwoColumns, kNone };

struct SessionBytes {
  std::size_t first_frame = 0, session = 0;
  double per_digit = 0;
  std::size_t least = 0;  // the UTF-8 of the first frame's characters
};

// The UTF-8 of every cell that shows a character.
std::size_t CharacterBytes(PtySession& session) {
  std::size_t bytes = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      std::string text = session.screen().CellText(row, column);
      if (text != " ") bytes += text.size();
    }
  }
  return bytes;
}

// The main menu, the annual final-amount screen, a principal typed digit by
// digit, the rate and the years, the result, the guide, the main menu again
// and the end.
SessionBytes MeasureSession(const char* executable, Answer answer) {
  PtySession::Options options;
  options.answer_queries = answer == Answer::kOneColumn;
  PtySession session(executable, options);
  if (answer == Answer::kTwoColumns) {
    session.PumpUntil([&] { return session.output().find("\x1b[6n") != std::string::npos; }, 2s);
    session.Type("\x1b[2;3R");
  }
  session.PumpUntil([&] { return session.output().find("処理番号") != std::string::npos; });
  Settle(session);
  SessionBytes bytes;
  bytes.first_frame = session.bytes_read();
  bytes.least = CharacterBytes(session);
  session.Type("1");
  Settle(session);
  session.Type("1");
  Settle(session);
  std::size_t before_digits = session.bytes_read();
  constexpr std::string_view kDigits = "1234";
  for (char digit : kDigits) {
    session.Type(std::string(1, digit));
    Settle(session);
  }
  bytes.per_digit = static_cast<double>(session.bytes_read() - before_digits) /
                    static_cast<double>(kDigits.size());
  for (const char* keys : {"\r", "5\r", "10\r", " ", "0", "0"}) {
    session.Type(keys);
    Settle(session);
  }
  if (!session.WaitExit()) std::abort();
  bytes.session = session.bytes_read();
  return bytes;
}

void PrintBytes(const char* name, const SessionBytes& bytes) {
  std::printf("%-44s %11zu %13zu %9.1f\n", name, bytes.first_frame, bytes.session, bytes.per_digit);
}

void MeasureBytes() {
  std::printf(
      "\nbytes sent to the terminal                   first frame  whole session  per digit\n");
  SessionBytes one = MeasureSession(SAVINGS_EXE, Answer::kOneColumn);
  PrintBytes("savings, terminal draws \"─\" one column wide", one);
  PrintBytes("savings, terminal draws \"─\" two columns wide",
             MeasureSession(SAVINGS_EXE, Answer::kTwoColumns));
  PrintBytes("savings, terminal never answers", MeasureSession(SAVINGS_EXE, Answer::kNone));
  PrintBytes("ncurses, the same frames", MeasureSession(NCURSES_FRAMES, Answer::kNone));
  std::printf("%-44s %11zu\n", "limit: the UTF-8 of the first frame's characters", one.least);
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
  MeasureBytes();
  return 0;
}
